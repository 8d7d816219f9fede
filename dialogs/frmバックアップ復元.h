#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

#include "バックアップ.h"
#include "報告.h"

struct データ版;

// The copies kept of the data file, newest first, with what each holds and
// how the file differs from it now; the chosen one is brought back after a
// Yes to the question, the file as it was being kept as a copy of its own.
class frmバックアップ復元 : public QDialog {
  public:
    // version is the stamp the windows keep of the data file; a restore sets it.
    frmバックアップ復元(const QString& dataPath, const バックアップ& backups, データ版* version,
                        対話& 対話先, QWidget* parent = nullptr);

    enum 列 { 日付, 時刻, 操作, 児童数, 違い, 列数 };

    QLabel* lbl説明;
    QTableWidget* tblバックアップ;
    QPushButton *cmd復元, *cmd閉じる;

    void Form_Load();
    void cmd復元_Click();
    void cmd閉じる_Click();

    // The name of the copy made of the file before the restore ("" when none).
    const QString& 復元前の控え() const { return 復元前_; }

  private:
    // The row chosen, nothing when none is.
    const バックアップ::概要* 選択中() const;
    // The restore button stands for the row chosen: greyed for a copy that
    // cannot be brought back.
    void 選択変更();

    QString dataPath_;
    const バックアップ& backups_;
    データ版* version_;
    対話& 対話_;
    std::vector<バックアップ::概要> 一覧_;
    QString 復元前_;
};
