/*
 * Builds tab 4 and moves one grade of a record in and out of it. The constructor lays out the
 * findings box with its phrase column under it and the evaluation summary beside them, then the
 * attendance grid and the remarks box with its own phrase column. 表示 first binds the print items,
 * fonts and fit targets of both boxes to the record's edition, then fills the boxes and the
 * summary rows; 取込み writes the boxes back into the same grade. 出欠計算 derives the two computed days
 * after 表示 and whenever an attendance box loses focus.
 */
#include "所見ページ.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <functional>

#include "CIniFile.h"
#include "NumberText.h"
#include "UiKit.h"
#include "出力設定スイッチ.h"
#include "収まり表示.h"
#include "定型文ファイル.h"
#include "定型文列.h"
#include "科目.h"
#include "部品.h"

using namespace 部品;
using uikit::出力設定ラベル;

namespace {

// Spaces before the mark, and the mark, of each summary row (生活 has none).
constexpr int kSpaces[9] = {2, 4, 4, 4, -1, 4, 4, 4, 4};
// kMark gives each summary row the index of its mark in 評定[g] and kSpaces the spaces before it;
// row 4 has -1 in both and ends with its viewpoints.
constexpr int kMark[9] = {0, 1, 2, 3, -1, 4, 5, 6, 7};

// A switch of the control array lbl出力設定.
QLabel* 青(const QString& caption, const QString& item, QWidget* parent, int index) {
    QLabel* label = 出力設定ラベル(caption, item, parent);
    label->setObjectName(配列名(QStringLiteral("lbl出力設定"), index));
    return label;
}

// The page names the controls of its phrase columns as its own.
template <size_t N>
void 所見の列(定型文列& column, std::array<QPushButton*, N>& buttons,
              std::array<QComboBox*, N>& lists, QPushButton*& save) {
    // at() throws if the column has fewer lists than the page's arrays, rather than leaving null
    // entries in them.
    for (size_t i = 0; i < N; ++i) {
        buttons[i] = column.cmd定型文挿入.at(i);
        lists[i] = column.cbo定型文.at(i);
    }
    save = column.cmd登録;
}

class 離脱通知 final : public QObject {
  public:
    離脱通知(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    // Returns what QObject gives, so the watched box still receives its focus-out; the call only
    // comes first.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) f_();
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void()> f_;
};

}  // namespace

所見ページ::所見ページ(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pic児童Data(3)"));
    auto* grid = new QGridLayout(this);

    // 成績: the grade's evaluations at a glance, in a fixed-pitch font.
    auto* results = 枠(QStringLiteral("成績"), this);
    auto* rg = new QGridLayout(results);
    rg->addWidget(見出し(QStringLiteral("観点別"), results), 0, 1);
    rg->addWidget(見出し(QStringLiteral("評定"), results), 0, 2);
    for (int s = 0; s < 令和教科数; ++s) {
        // Rows 9 and up have no 平成 subject and start with an empty caption; 表示 names them only for
        // the current forms.
        lbl成績教科[s] = 見出し(s < 9 ? 科目::文字(科目::観点科目一覧[s].名前) : QString(), results);
        rg->addWidget(lbl成績教科[s], s + 1, 0);
        lbl成績[s] = new QLabel(results);
        lbl成績[s]->setObjectName(配列名(QStringLiteral("lbl成績"), s));
        lbl成績[s]->setFont(QFont(実フォント名(QStringLiteral("ＭＳ ゴシック")), 10));
        lbl成績[s]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rg->addWidget(lbl成績[s], s + 1, 1, 1, 2);
    }

    // 総合所見
    auto* findings = new QWidget(this);
    auto* fv = new QVBoxLayout(findings);
    fv->setContentsMargins(0, 0, 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(
        青(QStringLiteral("児童氏名"), QStringLiteral("様式2裏の児童氏名"), findings, 31));
    lbl児童氏名表示1 = new QLabel(findings);
    lbl児童氏名表示1->setObjectName(QStringLiteral("lbl児童氏名表示(1)"));
    nameRow->addWidget(lbl児童氏名表示1, 1);
    fv->addLayout(nameRow);
    lbl総合所見 = 出力設定ラベル(QStringLiteral("総合所見及び指導上参考となる諸事情"),
                                 QStringLiteral("総合所見 1学年"), findings);
    lbl総合所見->setObjectName(QStringLiteral("lbl総合所見"));
    uikit::学年付き項目(lbl総合所見, QStringLiteral("総合所見"));
    fv->addWidget(lbl総合所見);
    txt総合所見 = uikit::複数行欄(QStringLiteral("txt総合所見"), 4755, 3195, findings);
    txt総合所見->setAccessibleName(QStringLiteral("総合所見及び指導上参考となる諸事情"));
    lbl総合所見->setBuddy(txt総合所見);
    fv->addWidget(txt総合所見);
    // The findings box is as wide as on paper (the current forms' is wide):
    // its phrases go under it, the summary beside them.
    grid->addWidget(findings, 0, 0, 1, 2, Qt::AlignLeft);
    // Two columns put the lists under the wide findings box in grid row 1, leaving grid column 1
    // of that row for the summary.
    auto* findingsPhrases = new 定型文列(定型文::総合所見, txt総合所見, this, 2);
    所見の列(*findingsPhrases, cmd定型文挿入_総合所見, cbo総合所見, cmd総合所見);
    grid->addWidget(findingsPhrases, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(results, 1, 1, Qt::AlignLeft | Qt::AlignTop);

    // 出欠の記録
    auto* attendance = 枠(QStringLiteral("出欠の記録"), this);
    auto* ag = new QGridLayout(attendance);
    ag->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    ag->addWidget(見出し(QStringLiteral("学年＼区分"), attendance), 0, 0);
    ag->addWidget(青(QStringLiteral("授業日数"), QStringLiteral("授業日数"), attendance, 54), 0, 1);
    // Both lines of a two-line heading open the same item.
    auto twoLines = [&](const QString& a, const QString& b, const QString& item, int index) {
        auto* w = new QWidget(attendance);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        v->addWidget(青(a, item, w, index));
        v->addWidget(青(b, item, w, index + 1));
        return w;
    };
    ag->addWidget(twoLines(QStringLiteral("出席停止・"), QStringLiteral("忌引等の日数"),
                           QStringLiteral("出席停止・忌引等の日数"), 55),
                  0, 2);
    ag->addWidget(twoLines(QStringLiteral("出席しなければ"), QStringLiteral("ならない日数"),
                           QStringLiteral("出席しなければならない日数"), 57),
                  0, 3);
    ag->addWidget(青(QStringLiteral("欠席日数"), QStringLiteral("欠席日数"), attendance, 59), 0, 4);
    ag->addWidget(青(QStringLiteral("出席日数"), QStringLiteral("出席日数"), attendance, 60), 0, 5);
    lbl備考 = 青(QStringLiteral("備考"), QStringLiteral("備考"), attendance, 30);
    ag->addWidget(lbl備考, 2, 0);
    lbl学年_出席の記録 = new QLabel(attendance);
    lbl学年_出席の記録->setObjectName(QStringLiteral("lbl学年_出席の記録"));
    lbl学年_出席の記録->setAlignment(Qt::AlignCenter);
    ag->addWidget(lbl学年_出席の記録, 1, 0);
    const QString names[3] = {QStringLiteral("授業日数"), QStringLiteral("出席停止・忌引等の日数"),
                              QStringLiteral("欠席日数")};
    // The boxes go under the headings of grid columns 1, 2 and 4; columns 3 and 5 hold the
    // computed labels.
    const int columns[3] = {1, 2, 4};
    // One filter, owned by the page, watches all three boxes, so leaving any of them recomputes
    // both labels.
    auto* leave = new 離脱通知(this, [this] { 出欠計算(); });
    for (int k = 0; k < 3; ++k) {
        txt出欠の記録[k] = 入力欄(配列名(QStringLiteral("txt出欠の記録"), k),
                                  QStringLiteral("出欠の記録 ") + names[k], attendance, 56);
        uikit::数値欄(txt出欠の記録[k]);
        txt出欠の記録[k]->installEventFilter(leave);
        ag->addWidget(txt出欠の記録[k], 1, columns[k]);
    }
    lbl出席するべき日数 = new QLabel(attendance);
    lbl出席するべき日数->setObjectName(QStringLiteral("lbl出席するべき日数"));
    lbl出席するべき日数->setAccessibleName(QStringLiteral("出席しなければならない日数"));
    lbl出席日数 = new QLabel(attendance);
    lbl出席日数->setObjectName(QStringLiteral("lbl出席日数"));
    lbl出席日数->setAccessibleName(QStringLiteral("出席日数"));
    for (QLabel* l : {lbl出席するべき日数, lbl出席日数})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ag->addWidget(lbl出席するべき日数, 1, 3);
    ag->addWidget(lbl出席日数, 1, 5);
    // 備考 keeps its automatic line breaks until it is collected.
    txt備考 = uikit::複数行欄(QStringLiteral("txt備考"), 4815, 420, attendance);
    txt備考->setAccessibleName(QStringLiteral("出欠の記録 備考"));
    ag->addWidget(txt備考, 2, 1, 1, 5);
    grid->addWidget(attendance, 2, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* remarkPhrases = new 定型文列(定型文::備考, txt備考, this);
    所見の列(*remarkPhrases, cmd定型文挿入_備考, cbo備考, cmd備考);
    grid->addWidget(remarkPhrases, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);
    詰める(this);
}

// Takes subject.数 values from 観点別[g] starting at subject.先頭; row 1 with viewpoints A, B and C,
// say, gives "A B C", then 4 spaces and 評定[g][1].
QString 所見ページ::成績行(const PupilRecord& r, int g, int s) {
    const auto& subject = 科目::観点科目一覧[s];
    QStringList values;
    for (int i = 0; i < subject.数; ++i) values << r.観点別[g][subject.先頭 + i];
    QString row = values.join(u' ');
    if (kMark[s] >= 0) row += QString(kSpaces[s], u' ') + r.評定[g][kMark[s]];
    return row;
}

void 所見ページ::表示(const PupilRecord& r, int g, const QString& gradeText, CIniFile& print,
                      const QString& defFont, double defSize) {
    lbl児童氏名表示1->setText(r.見出し.児童_氏名);
    const bool reiwa = r.版 == 記録版::令和;
    // For g = 2 the item reads "令和 総合所見 3学年" on the current forms and "総合所見 3学年" otherwise; the
    // same name goes on the label's printItem and its accessible name.
    const QString item =
        (reiwa ? QStringLiteral("令和 ") : QString()) + QStringLiteral("総合所見 %1学年").arg(g + 1);
    lbl総合所見->setProperty("printItem", item);
    lbl総合所見->setAccessibleName(QStringLiteral("印刷設定: ") + item);
    uikit::学年付き項目(lbl総合所見, reiwa ? QStringLiteral("令和 総合所見") : QStringLiteral("総合所見"));
    uikit::学年付き項目(lbl備考, reiwa ? QStringLiteral("令和 出欠の記録 備考") : QString());
    if (reiwa) {
        const QString remarks = QStringLiteral("令和 出欠の記録 備考 %1学年").arg(g + 1);
        // The current forms bind both boxes to their grade's 令和 items through 令和欄設定, and lbl備考
        // follows with the grade's remarks item.
        uikit::令和欄設定(txt総合所見, print, item);
        uikit::令和欄設定(txt備考, print, remarks);
        lbl備考->setProperty("printItem", remarks);
        lbl備考->setAccessibleName(QStringLiteral("印刷設定: ") + remarks);
    } else {
        // Width, font and fit target are set again on every display, so nothing left by an earlier
        // pupil of the other edition stays on the boxes.
        uikit::複数行幅設定(txt総合所見, 4755);
        uikit::複数行幅設定(txt備考, 4815);
        uikit::印刷項目フォント設定(txt総合所見, print, item, defFont, defSize);
        uikit::印刷項目フォント設定(txt備考, print, QStringLiteral("備考"), defFont, defSize);
        lbl備考->setProperty("printItem", QStringLiteral("備考"));
        lbl備考->setAccessibleName(QStringLiteral("印刷設定: 備考"));
        // The fit target reads the box's point size after 印刷項目フォント設定 has set its font, so this
        // order matters.
        収まり::対象設定(txt総合所見, item,
                         print.GetString(QStringLiteral("Font"), defFont, item),
                         txt総合所見->font().pointSizeF());
        // The remarks box was bound to a 令和 item if such a pupil came before.
        収まり::対象設定(txt備考, QStringLiteral("備考"),
                         print.GetString(QStringLiteral("Font"), defFont, QStringLiteral("備考")),
                         txt備考->font().pointSizeF());
    }
    lbl学年_出席の記録->setText(gradeText);
    uikit::複数行設定(txt総合所見, r.総合所見[g]);
    for (int k = 0; k < 出欠数; ++k)
        txt出欠の記録[k]->setText(数値::数値文字列(r.出欠の記録[g][k]));
    // Runs after the three boxes are filled, since setText moves no focus and the labels would
    // otherwise keep the previous pupil's days.
    出欠計算();
    uikit::複数行設定(txt備考, r.備考[g]);
    for (int s = 0; s < 令和教科数; ++s) {
        if (reiwa) {
            // The three viewpoints of the subject, then its mark.
            QStringList values;
            for (int p = 0; p < 令和観点数; ++p) {
                const QString v = r.観点別学習状況[g][s * 令和観点数 + p];
                // An empty viewpoint becomes a full-width space so the later viewpoints and the
                // mark keep their place in the fixed-pitch row.
                values << (v.isEmpty() ? QStringLiteral("　") : v);
            }
            // Row 4 has no mark; rows before it keep their index and later ones move down one, so
            // row 5 reads 評定[g][4], and the index equal to 評定数 reads 外国語評定 instead.
            const int mark = s == 4 ? -1 : s < 4 ? s : s - 1;
            QString row = values.join(u' ');
            if (mark >= 0) row += QStringLiteral("   ") + (mark == 評定数 ? r.外国語評定[g] : r.評定[g][mark]);
            lbl成績教科[s]->setText(QString::fromUtf16(令和教科名[s]));
            lbl成績[s]->setText(row);
        } else if (s < 9) {
            lbl成績教科[s]->setText(科目::文字(科目::観点科目一覧[s].名前));
            lbl成績[s]->setText(成績行(r, g, s));
        }
        // Rows 9 and up are hidden on the 平成 forms; text set for an earlier 令和 pupil stays in them
        // unseen.
        const bool shown = reiwa || s < 9;
        lbl成績教科[s]->setVisible(shown);
        lbl成績[s]->setVisible(shown);
    }
}

void 所見ページ::取込み(PupilRecord& r, int g) const {
    r.総合所見[g] = uikit::複数行取込み(txt総合所見, r.総合所見[g]);
    for (int k = 0; k < 出欠数; ++k) {
        const QString text = txt出欠の記録[k]->text();
        // An empty box stores 0; otherwise 先頭数値 keeps the leading number of the text.
        r.出欠の記録[g][k] = text.isEmpty() ? 0 : 数値::先頭数値(text);
    }
    r.備考[g] = uikit::複数行取込み(txt備考, r.備考[g]);
}

void 所見ページ::出欠計算() {
    std::array<double, 3> v{};
    // All three boxes must read as numbers, or both labels are cleared. 200, 3 and 5 give 197 days
    // to attend and 192 attended.
    for (int k = 0; k < 3; ++k) {
        const auto n = 数値::数値変換(txt出欠の記録[k]->text());
        if (!n) {
            lbl出席するべき日数->clear();
            lbl出席日数->clear();
            return;
        }
        v[k] = *n;
    }
    lbl出席するべき日数->setText(数値::数値文字列(v[0] - v[1]));
    lbl出席日数->setText(数値::数値文字列(v[0] - v[1] - v[2]));
}

QWidget* 所見ページ::欄(const 項目情報& f) const {
    // Maps a field by name; the attendance field also needs its index, and any other field gives
    // nullptr.
    if (f.名前 == u"総合所見") return txt総合所見;
    if (f.名前 == u"備考") return txt備考;
    if (f.名前 == u"出欠の記録" && f.添字 >= 0) return txt出欠の記録[f.添字];
    return nullptr;
}
