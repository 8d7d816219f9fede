#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <functional>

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
    QListWidget* lst児童;
    QPushButton *cmd印刷, *cmdプレビュー, *cmdPDF保存, *cmdキャンセル;

    // Where the PDF goes; a test puts its own in place of the file dialog.
    std::function<QString()> PDF保存先;

    void 印刷児童リスト表示();
    void ボタン状態();
    void cmd印刷_Click();
    void cmdプレビュー_Click();
    void cmdPDF保存_Click();
    void プリンタ表示();

    // One run on a surface, with the dialog's choices; reports failures.
    bool 実行(PrintSurface& surface);
    std::vector<int> 選択行() const;
    // The pupils as listed, in the dialog's order.
    const 児童リスト& リスト() const { return リスト_; }

  private:
    void 実行本体(PrintSurface& surface);  // throws 印刷エラー
    bool 設定準備(印刷文脈*& out);
    PupilDataFile データファイル();
    報告先* 報告_ = nullptr;  // where a run's load failures go, when not to 対話_
    アプリ文脈& c_;
    対話& 対話_;
    // The dialog's own list and record: the main window's stay as they are.
    児童リスト リスト_{PupilListEntry{}};
    PupilRecord 児童_;
};
