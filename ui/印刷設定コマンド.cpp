/*
 * Connects the main window's blue captions to the per-item print settings dialog, names each
 * caption for accessibility by the item it opens, and carries font changes from that dialog onto
 * the matching edit box. The item a caption opens depends on the grade shown. For a 令和 pupil it
 * also depends on 令和の項目, falling back to the caption's own item when that gives nothing.
 */
#include "印刷設定コマンド.h"

#include <QRegularExpression>

#include "AppContext.h"
#include "PrintSettings.h"
#include "UiKit.h"
#include "frmメイン.h"
#include "frm印刷設定.h"
#include "出力設定スイッチ.h"
#include "学籍ページ.h"
#include "所見ページ.h"
#include "指導Bページ.h"
#include "令和項目対応.h"

namespace 印刷設定コマンド {

namespace {
// The item a caption opens with the grade shown: a pupil of the current
// forms prints in their items, so a caption shared by both editions opens
// the one the paper uses.
QString 開く項目(const QLabel* caption, int grade, bool reiwa) {
    const QString item = uikit::スイッチ項目(caption, grade);
    if (!reiwa) return item;
    const QString current = 令和の項目(item, grade);
    // A caption with no current-form item keeps its 平成 item, so it still opens a dialog.
    return current.isEmpty() ? item : current;
}
}  // namespace

void スイッチ接続(frmメイン& w, アプリ文脈& c) {
    for (QLabel* caption : w.findChildren<QLabel*>()) {
        // Captions without a print item get no switch.
        if (uikit::印刷項目(caption).isEmpty()) continue;
        uikit::出力設定スイッチ(caption, [&w, &c, caption] {
            // The grade and edition are read at click time, so the dialog always matches what is
            // shown; combo index 0 is grade 1.
            c.EditedPrintItem = 開く項目(caption, w.cbo学年選択->currentIndex() + 1,
                                         c.児童.版 == 記録版::令和);
            c.ItemSpacingFlag = 間隔グループ(c.EditedPrintItem);
            w.印刷設定ダイアログ();
        });
    }
}

void 版の名前(QWidget* page, bool reiwa, int grade) {
    for (QLabel* caption : page->findChildren<QLabel*>()) {
        if (uikit::印刷項目(caption).isEmpty()) continue;
        // The name is fixed when this runs, so it has to be called again whenever the edition or
        // grade shown changes.
        caption->setAccessibleName(QStringLiteral("印刷設定: ") + 開く項目(caption, grade, reiwa));
    }
}

void ダイアログ実行(アプリ文脈& c, 対話& 対話先, frmメイン& w) {
    frm印刷設定 dialog(印刷設定の開き方{c.EditedPrintItem, c.ItemSpacingFlag, c.PrintSettingsFile,
                                        c.既定フォント, c.既定フォントサイズ, c.既定印刷,
                                        [&w](const QString& item, bool common, const QFont& font) {
                                            フォント反映(w, item, common, font);
                                        }},
                       対話先, &w);
    dialog.exec();
    // Runs after the dialog closes, whether or not anything was changed.
    w.印刷設定後();
}

namespace {

QWidget* 表示欄(frmメイン& w, const QString& item, bool fromCommonInput) {
    if (item == u"入学前の経歴") return w.page1->txt入学前の経歴;
    if (item == u"編入学 備考") return w.page1->txt編入学_備考;
    if (item == u"退学等 備考") return w.page1->txt退学等_備考;
    if (item == u"備考") return w.page4->txt備考;
    static const QRegularExpression graded(
        QStringLiteral("^(学習活動|観点|評価|総合所見) ([1-6])学年$"));
    const QRegularExpressionMatch m = graded.match(item);
    if (!m.hasMatch()) return nullptr;
    const QString tag = m.captured(1);
    const int grade = m.captured(2).toInt();
    if (tag == u"総合所見") return w.page4->txt総合所見;
    // 学習活動, 観点 and 評価 of grades 1 and 2 have no box, so nothing changes for them.
    if (grade < 3) return nullptr;  // the integrated study starts in grade 3
    if (tag == u"評価") return w.page3->txt評価;
    // The page3 boxes show one grade at a time. A common-input change for another grade is left
    // off them; for example, 観点 5学年 while grade 3 is shown changes nothing.
    if (fromCommonInput && w.cbo学年選択->currentIndex() + 1 != grade) return nullptr;
    return tag == u"学習活動" ? w.page3->txt学習活動 : w.page3->txt観点;
}

}  // namespace

void フォント反映(frmメイン& w, const QString& item, bool fromCommonInput, const QFont& font) {
    QWidget* box = 表示欄(w, item, fromCommonInput);
    if (!box) return;
    QFont f = box->font();
    // An empty family or a non-positive size keeps the box's current value, so a font given by
    // pixel size (pointSizeF -1) leaves the size alone.
    if (!font.family().isEmpty()) f.setFamily(font.family());
    if (font.pointSizeF() > 0) f.setPointSizeF(font.pointSizeF());
    box->setFont(f);
}

}  // namespace 印刷設定コマンド
