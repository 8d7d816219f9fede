#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "共通入力反映.h"
#include "報告.h"

class CIniFile;
struct データ版;

// What the opener hands to the common input dialog.
struct 共通入力設定の開き方 {
    CIniFile& CommonInputFile;
    CIniFile& PrintSettingsFile;  // read only: the fonts of the study boxes
    QString データパス;           // the pupil data file the check box rewrites
    データ版* 読込版 = nullptr;   // the data file as the windows last read it
    int 既定学年 = 1;
    QString 既定フォント;
    double 既定フォントサイズ = 10;
    // A blue caption was pressed: run the per-item print settings dialog for
    // item ("共通設定 学習活動 3学年" for the yearly items).
    std::function<void(const QString& item)> 印刷設定;
    const バックアップ* 控え = nullptr;  // the copies made before the rewrite
};

// The values every pupil of the year group shares: kept in the common input
// file, from which new pupils are filled, and on request written into every
// pupil already stored.
class frm共通入力設定 : public QDialog {
  public:
    frm共通入力設定(共通入力設定の開き方 args, 対話& 対話先, QWidget* parent = nullptr);

    QGroupBox *fra様式1, *fra入学年月日, *fra卒業年月日, *fra学校名, *fra分校名, *fra様式2;
    std::array<QLineEdit*, 3> txt入学YMD{}, txt卒業YMD{};
    // The values of the pupils kept on the current forms: dates typed with
    // their era (or as a Western year) and stored as Western years, and the
    // school years 1-6 with their principal and class teacher.
    QGroupBox *fra令和, *fra令和入学年月日, *fra令和卒業年月日, *fra年度;
    QComboBox *cbo令和入学年号, *cbo令和卒業年号;
    std::array<QLineEdit*, 3> txt令和入学YMD{}, txt令和卒業YMD{};
    std::array<QComboBox*, 6> cbo年度年号{};
    std::array<QLineEdit*, 6> txt年度{}, txt校長氏名{}, txt学級担任者氏名{};
    QLineEdit *txt学校名, *txt学校所在地, *txt分校名, *txt分校所在地;
    QComboBox* cbo学年;
    QTextEdit *txt学習活動, *txt観点;
    std::array<QLabel*, 12> lbl出力設定{};
    QCheckBox* chk共通設定オプション;
    QPushButton *cmd登録, *cmdキャンセル;

    // The year whose texts the boxes show, 3 to 6; 0 before the first.
    int 表示学年() const { return 表示学年_; }

    // After OK in the per-item dialog: the study box of item ("学習活動 4学年")
    // takes font when it shows that year.
    void フォント反映(const QString& item, const QFont& font);

    void Form_Load();
    void cbo学年_Click();
    void lbl出力設定_Click(int index);
    void cmd登録_Click();
    void cmdキャンセル_Click();

  private:
    // One key of the file as 登録 writes it.
    struct 欄 {
        QString セクション, キー, 名前;
        QString 値;  // as the file stores it ("&vbCrLf&" for line breaks)
        QWidget* 箱;
        int 学年;  // the year the study boxes must show for 箱; 0 for the others
        bool 複数行;
    };
    std::vector<欄> 登録欄(const 共通入力値& v) const;
    // The era dates and school years as the file stores them (Western
    // years); nothing, after telling the teacher why and moving to the box,
    // when one is half typed or does not exist.
    bool 令和の値(共通入力値& v);
    QString 読込み(const QString& section, const QString& key, const QString& name);
    void 表示年保存();
    // The first value that cannot be stored whole, as a sentence; nothing when
    // every value can.
    std::optional<QString> 保存できない値(const 欄& f) const;
    // Shows the box of the field, on its year, with the focus in it and the
    // caret before 文字 (at the end when it is "" or not there).
    void 欄へ移動(const 欄& f, const QString& 文字);
    // Names, once, the values the file holds longer than its reader gives back.
    void 長い値の知らせ();
    void 失敗(const QString& why);

    共通入力設定の開き方 a_;
    対話& 対話_;
    std::array<QString, 4> 学習活動_, 観点_;  // years 3 to 6, CR LF line breaks
    int 表示学年_ = 0;
    // Keys whose value in the file is longer than the file's reader gives
    // back, with that whole value as stored. Left as they are at 登録 unless
    // the teacher changed them.
    std::map<QString, QString> 長い値_;
    QStringList 長い値の名前_;
};
