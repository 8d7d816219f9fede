#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMarginsF>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>

#include "FormImage.h"
#include "PrintRun.h"
#include "報告.h"

struct アプリ文脈;
class QPrinter;

// The print dialog: printer, pattern, school year and pupils; prints, shows
// the pages first, or saves them as a PDF file.
class frm印刷 : public QDialog {
  public:
    frm印刷(アプリ文脈& c, 対話& 対話先, QWidget* parent = nullptr);

    QGroupBox* Frame1;
    std::array<QLabel*, 4> lbl項目{};
    QComboBox *cbo印刷オプション, *cboプリンタ, *cbo印刷学年, *cboソート学年選択;
    QLabel *lblPriName, *lblPriport, *Label6;
    // Prints the blank form's image underneath the texts, for plain paper.
    QCheckBox* chk様式画像;
    // How a pupil of the current forms goes onto paper, remembered per
    // layout; the 平成 forms print their texts alone whatever is chosen.
    QGroupBox* fra印刷方式;
    QRadioButton *opt様式ごと, *opt文字だけ;
    QLabel* lbl印刷方式;
    QListWidget* lst児童;
    QPushButton *cmd印刷, *cmdプレビュー, *cmdPDF保存, *cmd位置合わせ, *cmdキャンセル;

    // Where the PDF goes; a test puts its own in place of the file dialog.
    std::function<QString()> PDF保存先;
    // The name the file dialog proposes: the layout, the grade and the day,
    // in the class file's folder ("…/様式1_4学年_2026-12-13.pdf").
    QString PDF提案名() const;
    std::function<QDate()> 今日 = [] { return QDate::currentDate(); };
    // The per-item print settings dialog of an item, for the alignment view
    // opened from here.
    std::function<void(const QString& item)> 位置合わせ項目設定;
    // The scan of a blank form, for a layout that has none yet.
    std::function<QString()> 様式画像選択;
    // The layout it is asked for ("令和様式1").
    QString 画像を選ぶ様式;

    // The entry of the pattern list after the three layouts.
    static constexpr int 確認用紙 = 3;
    // The chosen printer's printable area as margins (points), so that the
    // preview and the PDF show the texts where that printer puts them.
    QMarginsF プリンタ余白() const;

    void 印刷児童リスト表示();
    void ボタン状態();
    void cmd印刷_Click();
    void cmdプレビュー_Click();
    void cmdPDF保存_Click();
    // The first chosen pupil's page in the alignment view, with the
    // dialog's pattern, grade and printer.
    void cmd位置合わせ_Click();
    void プリンタ表示();
    // The way the layout chosen now prints the current forms.
    印刷方式 選んだ印刷方式() const;
    // Shows the way remembered for the chosen layout.
    void 印刷方式表示();
    // Remembers the way chosen for the layout.
    void 印刷方式_Click();

    // One run on a surface, with the dialog's choices; reports failures.
    bool 実行(PrintSurface& surface, bool 印 = false);
    std::vector<int> 選択行() const;
    // The pupils as listed, in the dialog's order.
    const 児童リスト& リスト() const { return リスト_; }

    // Before a run: the layout laid out for every chosen pupil, so that bad
    // print settings are told (all at once) before anything is printed, and
    // texts that will not fit are listed; 尋ねる asks then whether to print
    // anyway. False when the run must not go on.
    bool 印刷前の確認(bool 尋ねる);

  private:
    // throws 印刷エラー; 印 marks what will not fit (the preview)
    void 実行本体(PrintSurface& surface, bool 印 = false);
    印刷文脈 文脈();  // the run's context, the overall shift read afresh
    QSizeF 印字域() const;
    // The current layout's form image, asking for one when it has none; false
    // when the teacher cancelled or it cannot be stored.
    bool 様式画像用意();
    bool 設定準備(印刷文脈*& out);
    PupilDataFile データファイル();
    報告先* 報告_ = nullptr;  // where a run's load failures go, when not to 対話_
    アプリ文脈& c_;
    対話& 対話_;
    // The form image as the last run read it for printing.
    struct 画像控え {
        様式画像 設定;
        qint64 大きさ;
        QDateTime 更新;
        印刷用画像 画像;
    };
    std::array<std::optional<画像控え>, 2> 控え_;  // per edition
    // The scan of the layout's form, read and fitted for printing; kept
    // while its setting and its file stay the same. Nothing, with why, when
    // it is not set or cannot be read.
    const 印刷用画像* 印刷用画像用意(印刷パターン pattern, 記録版 edition, QString* why);
    // The editions whose pages get the form's scan underneath: those of the
    // chosen pupils (of every listed one while none is chosen), but not the
    // current forms when the program draws their form itself.
    std::vector<記録版> 画像の要る版() const;
    // The dialog's own list and record: the main window's stay as they are.
    児童リスト リスト_{PupilListEntry{}};
    PupilRecord 児童_;
};
