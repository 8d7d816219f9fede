#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

#include "名簿.h"
#include "報告.h"

class バックアップ;
struct データ版;

// The classes and numbers of one grade for every pupil of the class, typed
// in a table of the pupils in the order of the numbers they had, or numbered
// 1, 2, 3 … down that order; written, after a copy, when 書き込む is pressed.
class frm新学年番号 : public QDialog {
  public:
    // version is the stamp the windows keep of the data file; a write sets it.
    frm新学年番号(const QString& dataPath, const バックアップ& backups, データ版* version,
                  対話& 対話先, QWidget* parent = nullptr);

    enum 列 { 今の学級, 今の番号, 氏名, 新しい学級, 新しい番号, 列数 };

    QComboBox* cbo学年;
    QLineEdit* txt全員の学級;
    QPushButton *cmd全員の学級, *cmd連番;
    QTableWidget* tbl児童;
    // The boxes of the table, by row as shown.
    std::vector<QLineEdit*> txt学級, txt整理番号;
    QLabel* lbl説明;
    QPushButton *cmd書き込む, *cmdキャンセル;

    void Form_Load();
    void cbo学年_Click();
    void cmd全員の学級_Click();
    void cmd連番_Click();
    void cmd書き込む_Click();

    // The grade index 0..5 shown.
    int 学年() const { return cbo学年->currentIndex(); }
    // After 書き込む: the pupils whose class or number changed, and the copy
    // made before (empty when nothing changed).
    int 変更数() const { return 変更数_; }
    const QString& 控え() const { return 控え_; }

  private:
    void 表を作る();
    bool 編集あり() const;

    QString dataPath_;
    const バックアップ& backups_;
    データ版* version_;
    対話& 対話_;
    QByteArray 内容_;                // the data file as the table was read from it
    std::vector<新学年行> 行_, 元_;  // as the boxes hold it, and as read
    int 表示学年_ = -1;
    bool 自分の番号順_ = false;  // the rows follow the grade's own numbers
    int 変更数_ = 0;
    QString 控え_;
};
