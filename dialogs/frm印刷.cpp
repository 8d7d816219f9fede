/*
 * Lists the pupils read from the data file and prints, previews or saves as PDF the chosen record
 * pattern for the chosen pupils, printer and year. The constructor builds and fills the widgets
 * and wires each control. Every output button first calls 様式画像用意 and 印刷前の確認, then hands a
 * PrintSurface to 実行, which runs 実行本体 and turns a thrown 印刷エラー into a warning. 実行本体 builds the
 * print context through 文脈 and passes the pupil list リスト_ to 印刷実行. State shared across calls: the
 * list, the loaded pupil 児童_, the per-edition cache of form scans 控え_, and 報告_, which is set only
 * while a PDF is being saved.
 */
#include "frm印刷.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "AppContext.h"
#include "Calibration.h"
#include "DataFileLock.h"
#include "FontNames.h"
#include "FormImage.h"
#include "NumberText.h"
#include "PainterSurface.h"
#include "PdfOutput.h"
#include "PrintWayChoice.h"
#include "PrinterArea.h"
#include "frm位置合わせ.h"
#include "部品.h"

namespace {

// The six school years, used for both year boxes; the print year box adds 全 after them, so index 6
// there means every year.
const QStringList kGrades{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};

// Makes a label with an object name.
QLabel* label(const QString& text, const QString& name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Makes a combo box whose accessible name and description are both set to the caption.
QComboBox* combo(const QString& name, const QString& accessible, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(accessible);
    c->setAccessibleDescription(accessible);
    return c;
}

}  // namespace

frm印刷::frm印刷(アプリ文脈& c, 対話& 対話先, QWidget* parent)
    : QDialog(parent), c_(c), 対話_(対話先) {
    setObjectName(QStringLiteral("frm印刷"));
    setWindowTitle(QStringLiteral("印刷画面"));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);
    lbl項目[0] = label(QStringLiteral("印刷パターン"), QStringLiteral("lbl項目(0)"), Frame1);
    cbo印刷オプション =
        combo(QStringLiteral("cbo印刷オプション"), QStringLiteral("印刷パターン"), Frame1);
    cbo印刷オプション->addItems({QStringLiteral("様式1(学籍に関する記録)の印刷"),
                                 QStringLiteral("様式2(指導に関する記録)の表の印刷"),
                                 QStringLiteral("様式2(指導に関する記録)の裏の印刷"),
                                 QStringLiteral("印字位置の確認用紙の印刷")});
    lbl項目[1] = label(QStringLiteral("プリンタ名"), QStringLiteral("lbl項目(1)"), Frame1);
    cboプリンタ = combo(QStringLiteral("cboプリンタ"), QStringLiteral("プリンタ名"), Frame1);
    lblPriName = label(QStringLiteral("種類："), QStringLiteral("lblPriName"), Frame1);
    lblPriport = label(QStringLiteral("場所："), QStringLiteral("lblPriport"), Frame1);
    lbl項目[2] = label(QStringLiteral("印刷学年指定"), QStringLiteral("lbl項目(2)"), Frame1);
    cbo印刷学年 = combo(QStringLiteral("cbo印刷学年"), QStringLiteral("印刷学年指定"), Frame1);
    // Indexes 0 to 5 are years 1 to 6 and index 6 is 全; 文脈 stores this index in 印刷学年 as it stands.
    cbo印刷学年->addItems(kGrades + QStringList{QStringLiteral("全")});
    lbl項目[3] = label(QStringLiteral("学年"), QStringLiteral("lbl項目(3)"), Frame1);
    lbl項目[0]->setBuddy(cbo印刷オプション);
    lbl項目[1]->setBuddy(cboプリンタ);
    lbl項目[2]->setBuddy(cbo印刷学年);
    g->addWidget(lbl項目[0], 0, 0);
    g->addWidget(cbo印刷オプション, 0, 1, 1, 3);
    g->addWidget(lbl項目[1], 1, 0);
    g->addWidget(cboプリンタ, 1, 1, 1, 3);
    g->addWidget(lblPriName, 2, 1, 1, 3);
    g->addWidget(lblPriport, 3, 1, 1, 3);
    g->addWidget(lbl項目[2], 4, 0);
    g->addWidget(cbo印刷学年, 4, 1);
    g->addWidget(lbl項目[3], 4, 2);
    chk様式画像 =
        new QCheckBox(QStringLiteral("様式の画像を下に重ねる（白紙に印刷するとき）"), Frame1);
    chk様式画像->setObjectName(QStringLiteral("chk様式画像"));
    g->addWidget(chk様式画像, 5, 1, 1, 3);
    // The way a 令和 form is printed; 印刷方式表示 sets it from the stored choice for each pattern.
    fra印刷方式 = new QGroupBox(QStringLiteral("令和の様式の印刷方法"), Frame1);
    fra印刷方式->setObjectName(QStringLiteral("fra印刷方式"));
    opt様式ごと = new QRadioButton(印刷方式名(印刷方式::様式ごと), fra印刷方式);
    opt様式ごと->setObjectName(QStringLiteral("opt様式ごと"));
    opt文字だけ = new QRadioButton(印刷方式名(印刷方式::文字だけ), fra印刷方式);
    opt文字だけ->setObjectName(QStringLiteral("opt文字だけ"));
    lbl印刷方式 = label(QStringLiteral("令和の様式の児童に使います。平成の様式の児童は、"
                                       "いつも様式の用紙に文字だけ印刷します。"),
                        QStringLiteral("lbl印刷方式"), fra印刷方式);
    lbl印刷方式->setWordWrap(true);
    auto* wayBox = new QVBoxLayout(fra印刷方式);
    wayBox->addWidget(opt様式ごと);
    wayBox->addWidget(opt文字だけ);
    wayBox->addWidget(lbl印刷方式);
    g->addWidget(fra印刷方式, 6, 1, 1, 3);

    auto* sortRow = new QHBoxLayout;
    cboソート学年選択 =
        combo(QStringLiteral("cboソート学年選択"), QStringLiteral("学年の整理番号順"), this);
    cboソート学年選択->addItems(kGrades);
    Label6 = label(QStringLiteral("学年の整理番号順"), QStringLiteral("Label6"), this);
    sortRow->addWidget(cboソート学年選択);
    sortRow->addWidget(Label6);
    sortRow->addStretch();
    lst児童 = new QListWidget(this);
    lst児童->setObjectName(QStringLiteral("lst児童"));
    lst児童->setAccessibleName(QStringLiteral("印刷する児童"));
    // Several pupils can be picked; 選択行 turns the selection into row numbers.
    lst児童->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont listFont(実フォント名(QStringLiteral("Terminal")));
    listFont.setPointSizeF(9.75);
    lst児童->setFont(listFont);
    lst児童->setMinimumSize(360, 300);

    cmd印刷 = 部品::ボタン(QStringLiteral("cmd印刷"), QStringLiteral("印 刷"), this);
    cmdプレビュー =
        部品::ボタン(QStringLiteral("cmdプレビュー"), QStringLiteral("プレビュー"), this);
    cmdPDF保存 = 部品::ボタン(QStringLiteral("cmdPDF保存"), QStringLiteral("PDFに保存"), this);
    cmd位置合わせ =
        部品::ボタン(QStringLiteral("cmd位置合わせ"), QStringLiteral("位置合わせ..."), this);
    cmd位置合わせ->setAccessibleName(QStringLiteral("位置合わせ"));
    cmdキャンセル = 部品::ボタン(QStringLiteral("cmdキャンセル"), QStringLiteral("終 了"), this);
    cmd印刷->setAccessibleName(QStringLiteral("印刷"));
    cmdキャンセル->setAccessibleName(QStringLiteral("終了"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmd印刷);
    buttons->addWidget(cmdプレビュー);
    buttons->addWidget(cmdPDF保存);
    buttons->addWidget(cmd位置合わせ);
    buttons->addStretch();
    buttons->addWidget(cmdキャンセル);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addLayout(sortRow);
    v->addWidget(lst児童, 1);
    v->addLayout(buttons);

    // Returns an empty string when the teacher cancels, and cmdPDF保存_Click then stops.
    PDF保存先 = [this] {
        QFileDialog dialog(this, QStringLiteral("PDFに保存"), PDF提案名(),
                           QStringLiteral("PDF (*.pdf)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);  // Qt's, in Japanese
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    // The caption reads 画像を選ぶ様式, which 様式画像用意 sets just before calling this; an empty string means
    // cancelled.
    様式画像選択 = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("%1の様式の画像（用紙全体を写したもの）").arg(画像を選ぶ様式),
            QString(), QStringLiteral("様式の画像 (*.png *.jpg *.jpeg *.pdf)"));
    };

    // Opening: the printers, the default year, pattern 様式1, the list.
    cboプリンタ->addItems(QPrinterInfo::availablePrinterNames());
    // With no default printer, the combo keeps its first entry, or none at all.
    const QString current = QPrinterInfo::defaultPrinterName();
    if (!current.isEmpty()) cboプリンタ->setCurrentText(current);
    プリンタ表示();
    // 既定学年 is 1 to 6 and maps to indexes 0 to 5.
    cbo印刷学年->setCurrentIndex(c_.既定学年 - 1);
    cbo印刷オプション->setCurrentIndex(0);
    印刷方式表示();
    cboソート学年選択->setCurrentIndex(c_.既定学年 - 1);
    印刷児童リスト表示();

    connect(cboプリンタ, &QComboBox::activated, this, [this] { プリンタ表示(); });
    // A new sort year re-reads the file and re-sorts it, then selects the first row so the buttons
    // come on.
    connect(cboソート学年選択, &QComboBox::activated, this, [this] {
        印刷児童リスト表示();
        if (lst児童->count() > 0) lst児童->setCurrentRow(0);
    });
    connect(lst児童, &QListWidget::itemSelectionChanged, this, [this] { ボタン状態(); });
    connect(cbo印刷オプション, &QComboBox::currentIndexChanged, this, [this](int index) {
        印刷方式表示();
        ボタン状態();
        // Another layout's scan is read ahead too; a problem with it is
        // reported when the teacher prints.
        QString why;
        // The scan goes into 控え_ ahead of time; the reason held in why is dropped here and comes
        // up again when 実行本体 reads the scan a second time.
        if (chk様式画像->isChecked() && index != 確認用紙)
            for (const 記録版 edition : 画像の要る版())
                印刷用画像用意(static_cast<印刷パターン>(index), edition, &why);
    });
    // Unchecking always succeeds, because 様式画像用意 returns true once the box is off; a failed or
    // cancelled setup unchecks the box again.
    connect(chk様式画像, &QCheckBox::clicked, this, [this] {
        if (!様式画像用意()) chk様式画像->setChecked(false);
    });
    connect(opt様式ごと, &QRadioButton::clicked, this, [this] { 印刷方式_Click(); });
    connect(opt文字だけ, &QRadioButton::clicked, this, [this] { 印刷方式_Click(); });
    connect(cmd印刷, &QPushButton::clicked, this, [this] { cmd印刷_Click(); });
    connect(cmdプレビュー, &QPushButton::clicked, this, [this] { cmdプレビュー_Click(); });
    connect(cmdPDF保存, &QPushButton::clicked, this, [this] { cmdPDF保存_Click(); });
    connect(cmd位置合わせ, &QPushButton::clicked, this, [this] { cmd位置合わせ_Click(); });
    connect(cmdキャンセル, &QPushButton::clicked, this, [this] { reject(); });
}

// The location falls back to the driver's description when the printer reports none.
void frm印刷::プリンタ表示() {
    // The printer chosen here is the one a run prints on, and the labels say which.
    const QPrinterInfo info = QPrinterInfo::printerInfo(cboプリンタ->currentText());
    lblPriName->setText(QStringLiteral("種類：　") + info.printerName());
    lblPriport->setText(QStringLiteral("場所：　") +
                        (info.location().isEmpty() ? info.description() : info.location()));
}

印刷方式 frm印刷::選んだ印刷方式() const {
    return opt文字だけ->isChecked() ? 印刷方式::文字だけ : 印刷方式::様式ごと;
}

// Nothing is restored for the check page, so the radio buttons keep the last pattern's choice.
void frm印刷::印刷方式表示() {
    const int pattern = cbo印刷オプション->currentIndex();
    if (pattern == 確認用紙) return;  // the check page has no form
    const 印刷方式 way = 記憶した印刷方式(c_.設定, static_cast<印刷パターン>(pattern));
    (way == 印刷方式::文字だけ ? opt文字だけ : opt様式ごと)->setChecked(true);
}

// Saves the choice for the current pattern only; each pattern keeps its own.
void frm印刷::印刷方式_Click() {
    const int pattern = cbo印刷オプション->currentIndex();
    if (pattern == 確認用紙) return;
    QString why;
    if (!印刷方式保存(c_.設定, static_cast<印刷パターン>(pattern), 選んだ印刷方式(), &why))
        // The choice still holds for this dialog's runs.
        対話_.警告(QStringLiteral("Mizorea"),
                   QStringLiteral("印刷方法を設定ファイルに保存できません。%1").arg(why));
}

void frm印刷::ボタン状態() {
    // Printing, the preview and the PDF all need a chosen pupil of a list
    // that was read whole.
    // The check page needs no pupil.
    const bool check = cbo印刷オプション->currentIndex() == 確認用紙;
    // The check page counts as ready even when no pupil is selected.
    const bool any = check || !lst児童->selectedItems().isEmpty();
    chk様式画像->setEnabled(!check);
    fra印刷方式->setEnabled(!check);
    cmd印刷->setEnabled(any);
    cmdプレビュー->setEnabled(any);
    cmdPDF保存->setEnabled(any);
    // Alignment works on one pupil's form, so it needs both a pupil and a pattern other than the
    // check page.
    cmd位置合わせ->setEnabled(!check && any);
}

namespace {
// Passes every report on and remembers that one came.
struct 数える報告 final : 報告先 {
    // Used by cmdPDF保存_Click to find out whether any pupil failed to read during the run.
    explicit 数える報告(報告先& to) : to_(to) {}
    void 警告(const QString& 題, const QString& 本文) override {
        ++件数;
        to_.警告(題, 本文);
    }
    int 件数 = 0;

  private:
    報告先& to_;
};
}  // namespace

// 報告_ is set only during a PDF save, so read problems then go through the counter; at all other
// times they go straight to the teacher.
PupilDataFile frm印刷::データファイル() {
    // The dialog reads the file for itself: what the main window last read
    // of it (and its edits) is none of the print run's business.
    return PupilDataFile(c_.データパス, 報告_ ? *報告_ : 対話_);
}

void frm印刷::印刷児童リスト表示() {
    lst児童->clear();
    読込みエラー why;
    // A pupil whose class number does not read is listed without a number,
    // and one whose line cannot be read whole is listed too (its print says
    // why it cannot be printed), as in the main window, which has told the
    // teacher already.
    std::vector<読込みエラー> notes;
    // The list that comes back ends with one extra entry that is never shown; n below leaves it
    // out.
    auto list = データファイル().児童リスト読込み(&why, &notes);
    if (!list) {
        // Never print from a half-read list: say why and offer nothing.
        リスト_ = {PupilListEntry{}};
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("児童データ読込みに失敗しました。\r") + why.文());
        ボタン状態();
        return;
    }
    リスト_ = std::move(*list);
    const int g = cboソート学年選択->currentIndex();
    const int n = static_cast<int>(リスト_.size()) - 1;
    // Sorts by the class number of the year chosen in the sort box.
    if (n > 0) 整理番号順ソート(リスト_, g, 0, 0);
    for (int i = 0; i < n; ++i) {
        const PupilListEntry& e = リスト_[i];
        // A number of 0 shows as blanks before the bar; a number such as 12 is padded by 桁揃え to
        // three columns and then followed by the bar and the name, padded to 30.
        const double number = e.整理番号値[g];
        const QString head =
            number == 0 ? QStringLiteral("   |") : 桁揃え(数値::数値文字列(number), 3) + u'|';
        lst児童->addItem(head + 桁揃え(e.児童_氏名, 30));
    }
    ボタン状態();
}

// List rows match リスト_ indexes, because both are filled in the same order.
std::vector<int> frm印刷::選択行() const {
    std::vector<int> rows;
    for (int i = 0; i < lst児童->count(); ++i)
        if (lst児童->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

// cmd印刷_Click leaves 印 at its default and the preview passes true; the return value lets the
// preview close when a run fails.
bool frm印刷::実行(PrintSurface& surface, bool 印) {
    try {
        実行本体(surface, 印);
        return true;
    } catch (const 印刷エラー& e) {
        対話_.警告(QStringLiteral("Mizorea"), 印刷エラー文(e));
        return false;
    }
}

// Reads the overall shift through 印刷前確認 and keeps it, together with the year index, in the shared
// context before building the print context from them.
印刷文脈 frm印刷::文脈() {
    const 全体シフト shift = 印刷前確認(c_.PrintSettingsFile, c_.設定);
    c_.全体シフトX = shift.x;
    c_.全体シフトY = shift.y;
    c_.印刷学年 = static_cast<int16_t>(cbo印刷学年->currentIndex());
    return 印刷文脈{
        c_.PrintSettingsFile, 印刷既定値{c_.既定フォント, c_.既定フォントサイズ, c_.既定印刷},
        c_.印刷学年,          c_.全体シフトX,
        c_.全体シフトY,       児童_};
}

// The paper size minus the printer's margins, with the margins scaled by 20 to the paper's units.
QSizeF frm印刷::印字域() const {
    const QMarginsF m = プリンタ余白() * 20;
    const QSizeF sheet = A4用紙();
    return {sheet.width() - m.left() - m.right(), sheet.height() - m.top() - m.bottom()};
}

void frm印刷::実行本体(PrintSurface& surface, bool 印) {
    // The check page prints the stored shift so that it can be measured; a shift that fails to
    // read falls back to the values in memory.
    if (cbo印刷オプション->currentIndex() == 確認用紙) {
        // The page tells the overall shift it leaves out; an unreadable one
        // is told as the one in memory.
        QString why;
        const 全体シフト shift =
            全体シフト読込み(c_.設定, &why).value_or(全体シフト{c_.全体シフトX, c_.全体シフトY});
        位置合わせページ印刷(surface, {cboプリンタ->currentText(), shift.x, shift.y});
        surface.EndDoc();
        return;
    }
    const std::vector<int> rows = 選択行();
    const auto pattern = static_cast<印刷パターン>(cbo印刷オプション->currentIndex());
    印刷文脈 context = 文脈();
    if (chk様式画像->isChecked()) {
        // Each edition's pages get their own form, read before the run.
        std::array<const 印刷用画像*, 2> fits{};
        // fits is indexed by the edition value, so it holds one slot per edition; an edition that
        // needs no scan keeps nullptr.
        for (const 記録版 edition : 画像の要る版()) {
            QString why;
            fits[static_cast<int>(edition)] = 印刷用画像用意(pattern, edition, &why);
            // A missing scan stops the run before any page is drawn.
            if (!fits[static_cast<int>(edition)]) throw 実行エラー(why);
        }
        // The form and the texts go through the same printer: the overall
        // shift moves both, so the texts stay in the form's boxes. A page is
        // opened once its pupil is loaded into 児童_.
        const QTransform shift = QTransform::fromTranslate(context.XX_Shift, context.YY_Shift);
        // Runs as each page opens and picks the form by the loaded pupil's edition; the reference
        // to surface is only used during this run.
        surface.setページを開く時([this, fits, shift, &surface] {
            const 印刷用画像* fit = fits[static_cast<int>(児童_.版)];
            // A null scan, for example a 令和 pupil printed 様式ごと, clears the background the previous
            // pupil's page left behind.
            if (fit)
                surface.setBackground(fit->画像, fit->用紙へ * shift);
            else
                surface.setBackground({}, {});
        });
    }
    std::vector<収まらない文> found;
    // Marking collects the texts that do not fit and draws them on the page; the preview and the
    // PDF save turn it on.
    if (印) {
        context.収まらない = &found;
        context.印字域 = 印字域();
        surface.set印を付ける(true);
    }
    印刷実行(surface, context, 児童_, データファイル(), リスト_, rows, pattern, 選んだ印刷方式());
}

// A dry run over the chosen pupils that lists the texts which would spill out of their boxes or
// the page; with 尋ねる false it only reports errors.
bool frm印刷::印刷前の確認(bool 尋ねる) {
    if (cbo印刷オプション->currentIndex() == 確認用紙) return true;
    const auto pattern = static_cast<印刷パターン>(cbo印刷オプション->currentIndex());
    std::vector<収まらない文> found;
    try {
        印刷文脈 context = 文脈();
        // Pupils that cannot be read are told by the run itself.
        報告なし quiet;
        PupilRecord pupil;
        // This run reads through its own quiet reader, so a pupil who cannot be read is reported
        // once, by the real run.
        found = 印刷前検査(context, pupil, PupilDataFile(c_.データパス, quiet), リスト_, 選択行(),
                           pattern, 印字域(), 選んだ印刷方式(),
                           QPointF(プリンタ余白().left(), プリンタ余白().top()) * 20);
    } catch (const 印刷エラー& e) {
        対話_.警告(QStringLiteral("Mizorea"), 印刷エラー文(e));
        return false;
    }
    // An empty result, or a caller that does not want the question, goes ahead without asking.
    if (found.empty() || !尋ねる) return true;
    return 対話_.確認(QStringLiteral("Mizorea"),
                      QStringLiteral("次の%1件の文は、印刷すると枠や用紙に収まりません"
                                     "（プレビューでは赤い枠で示します）。\r")
                              .arg(found.size()) +
                          収まらない一覧(found) + QStringLiteral("\rこのまま印刷しますか？"),
                      対話::種類::注意);
}

// The editions of the chosen pupils, or of every listed pupil when none is chosen, each given once
// and in order.
std::vector<記録版> frm印刷::画像の要る版() const {
    std::vector<int> rows = 選択行();
    if (rows.empty())
        for (int i = 0; i + 1 < static_cast<int>(リスト_.size()); ++i) rows.push_back(i);
    std::vector<記録版> editions;
    for (const int row : rows) {
        const 記録版 edition = リスト_[static_cast<size_t>(row)].版;
        // A 令和 pupil printed 様式ごと gets its form drawn by the run, so that edition needs no scan.
        if (edition == 記録版::令和 && 選んだ印刷方式() == 印刷方式::様式ごと) continue;
        if (std::find(editions.begin(), editions.end(), edition) == editions.end())
            editions.push_back(edition);
    }
    std::sort(editions.begin(), editions.end());
    return editions;
}

// Returns the scan for this pattern and edition, read from disk only when it is not already
// cached; nullptr, with why filled in, when there is no setting or it cannot be read.
const 印刷用画像* frm印刷::印刷用画像用意(印刷パターン pattern, 記録版 edition, QString* why) {
    const auto setting = 様式画像読込み(c_.PrintSettingsFile, pattern, why, edition);
    if (!setting) return nullptr;
    if (!setting->有り()) {
        *why = QStringLiteral("%1の様式の画像が決まっていません。").arg(様式名(pattern, edition));
        return nullptr;
    }
    // The copy read for the last run serves again while neither the
    // setting nor the file changed: a teacher prints one pupil after
    // another.
    const QFileInfo file(setting->パス);
    // The setting, the file size and the modification time together decide whether the cached copy
    // still matches.
    const 画像控え key{*setting, file.size(), file.lastModified(), {}};
    std::optional<画像控え>& kept = 控え_[static_cast<int>(edition)];
    if (!kept || kept->設定 != key.設定 || kept->大きさ != key.大きさ || kept->更新 != key.更新) {
        // Cleared first, so a failed read leaves no stale copy to be used later.
        kept.reset();
        auto fit = 印刷用画像読込み(*setting, why);
        if (!fit) return nullptr;
        kept = key;
        kept->画像 = std::move(*fit);
    }
    // The pointer stays valid until this edition's scan is read again.
    return &kept->画像;
}

// Makes sure every edition the run needs has a readable scan, asking the teacher for a file when
// none has been set; false means the run should not go ahead.
bool frm印刷::様式画像用意() {
    if (!chk様式画像->isChecked() || cbo印刷オプション->currentIndex() == 確認用紙) return true;
    const auto pattern = static_cast<印刷パターン>(cbo印刷オプション->currentIndex());
    for (const 記録版 edition : 画像の要る版()) {
        QString why;
        const auto setting = 様式画像読込み(c_.PrintSettingsFile, pattern, &why, edition);
        if (!setting) {
            対話_.警告(QStringLiteral("Mizorea"), why);
            return false;
        }
        if (setting->有り()) {
            // The scan is read now, while the teacher is still choosing, so
            // that printing only draws it.
            if (印刷用画像用意(pattern, edition, &why)) continue;
            対話_.警告(QStringLiteral("Mizorea"), why);
            return false;
        }
        // No scan is set yet, so the teacher is asked for one and it is saved into the print
        // settings file.
        画像を選ぶ様式 = 様式名(pattern, edition);
        const QString path = 様式画像選択();
        // A cancelled choice stops the run, and the check box is unchecked by its caller.
        if (path.isEmpty()) return false;
        // A scan chosen here is the whole sheet; two points are set where
        // the form is lined up by sight.
        様式画像 image;
        image.パス = path;
        // The file is read to check it before it is stored, and then read again into the cache.
        if (!様式画像ファイル読込み(path, &why) ||
            !様式画像保存(c_.PrintSettingsFile, pattern, image, &why, edition) ||
            !印刷用画像用意(pattern, edition, &why)) {
            対話_.警告(QStringLiteral("Mizorea"), why);
            return false;
        }
    }
    return true;
}

QMarginsF frm印刷::プリンタ余白() const { return 印字域余白(cboプリンタ->currentText()); }

// Asks about texts that do not fit before anything reaches the printer.
void frm印刷::cmd印刷_Click() {
    if (!様式画像用意() || !印刷前の確認(true)) return;
    QPrinter printer(QPrinterInfo::printerInfo(cboプリンタ->currentText()),
                     QPrinter::HighResolution);
    印字域に合わせる(printer);
    printer.setCopyCount(1);
    printer.setDocName(QStringLiteral("Mizorea"));
    // The callback lets the surface cancel the printer job when a run stops partway.
    PainterSurface surface(&printer, [&printer] { printer.abort(); });
    実行(surface);
}

void frm印刷::cmdプレビュー_Click() {
    // No question is asked here, because the preview marks the texts that do not fit in red.
    if (!様式画像用意() || !印刷前の確認(false)) return;
    QPrinter printer(QPrinterInfo::printerInfo(cboプリンタ->currentText()),
                     QPrinter::HighResolution);
    印字域に合わせる(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("印刷プレビュー"));
    // The preview may ask to be repainted several times, and each time runs the whole job again.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &preview](QPrinter* p) {
        PainterSurface surface(p);
        // Half a run is no preview: its pages would print from the
        // preview's own button.
        if (!実行(surface, true)) QTimer::singleShot(0, &preview, &QDialog::reject);
    });
    preview.exec();
}

QString frm印刷::PDF提案名() const {
    const int pattern = cbo印刷オプション->currentIndex();
    static const char16_t* const names[] = {u"様式1", u"様式2表", u"様式2裏",
                                            u"印字位置の確認用紙"};
    // The clamp keeps an index of -1, meaning nothing is selected, inside the table.
    QString name = QString::fromUtf16(names[std::clamp(pattern, 0, 3)]);
    if (pattern != 確認用紙)
        name += cbo印刷学年->currentText() == u"全"
                    ? QStringLiteral("_全学年")
                    : QStringLiteral("_%1学年").arg(cbo印刷学年->currentText());
    // The name is the pattern and the year, such as 様式2表_3学年, then today's date in yyyy-MM-dd and
    // .pdf, in the data file's folder.
    name += u'_' + 今日().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");
    return QFileInfo(c_.データパス).absoluteDir().filePath(name);
}

void frm印刷::cmdPDF保存_Click() {
    if (!様式画像用意() || !印刷前の確認(true)) return;
    QString path = PDF保存先();
    if (path.isEmpty()) return;
    // A new name typed without its ending would give a file nothing opens as
    // a PDF. A file that is there keeps its name: the save refuses it or
    // replaces it by the rules for what is there.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) && !QFileInfo::exists(path)) {
        path += QStringLiteral(".pdf");
        if (QFileInfo::exists(path) &&
            !対話_.確認(QStringLiteral("PDFに保存"),
                        QStringLiteral("%1 は既にあります。\r置き換えますか？").arg(path),
                        対話::種類::注意))
            return;
    }
    const QMarginsF margins = プリンタ余白();
    // The program's own files, named and passed to PDF保存 together with the chosen path; the form
    // scans are added below.
    std::vector<保護ファイル> 保護{
        {QStringLiteral("児童データファイル"), c_.データパス},
        {QStringLiteral("印刷設定ファイル"), c_.印刷設定パス},
        {QStringLiteral("共通入力ファイル"), c_.共通入力パス},
        {QStringLiteral("設定ファイル"), c_.設定.ファイル()},
        {QStringLiteral("ロックファイル"), データファイルロック::ロックファイル(c_.データパス)},
        {QStringLiteral("ロックファイル"), c_.設定.フォルダ() + QStringLiteral("/Mizorea.lock")},
    };
    for (保護ファイル& scan : 様式画像の保護ファイル(c_.PrintSettingsFile))
        保護.push_back(std::move(scan));
    // 報告_ sends this run's read reports through the counter, which passes them on to the teacher
    // as well.
    数える報告 counted(対話_);
    報告_ = &counted;
    const auto why = PDF保存(
        path, 保護,
        [&](PrintSurface& s) {
            実行本体(s);
            // A pupil left out would leave the PDF a page short.
            if (counted.件数 > 0)
                throw 実行エラー(
                    QStringLiteral("読み込めない児童がいたため、PDFは保存していません。"));
        },
        margins);
    // Reset before counted goes out of scope, so 報告_ never points at it afterwards.
    報告_ = nullptr;
    if (why)
        対話_.警告(QStringLiteral("Mizorea"), *why);
    else
        対話_.情報(QStringLiteral("PDFに保存"),
                   QStringLiteral("PDFを保存しました。\r%1").arg(QDir::toNativeSeparators(path)));
}

void frm印刷::cmd位置合わせ_Click() {
    const std::vector<int> rows = 選択行();
    if (rows.empty() || cbo印刷オプション->currentIndex() == 確認用紙) return;
    // The first chosen pupil, as the run would load it.
    PupilRecord pupil;
    // The alignment dialog needs a loaded pupil; if the first chosen one cannot be found, nothing
    // opens.
    if (!データファイル().児童データ検索(リスト_, rows.front(), pupil)) return;
    frm位置合わせ view(
        位置合わせの開き方{c_.PrintSettingsFile, c_.設定,
                           印刷既定値{c_.既定フォント, c_.既定フォントサイズ, c_.既定印刷}, pupil,
                           static_cast<印刷パターン>(cbo印刷オプション->currentIndex()),
                           位置合わせ項目設定},
        対話_, this);
    // The dialog starts on the same year and printer as this one.
    view.cbo学年->setCurrentIndex(cbo印刷学年->currentIndex());
    view.cboプリンタ->setCurrentText(cboプリンタ->currentText());
    view.exec();
}
