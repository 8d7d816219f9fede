#pragma once

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "名簿.h"
#include "報告.h"

class CIniFile;
class バックアップ;
struct データ版;

// A class taken from a roster: a OneRoster folder or .zip, or a roster CSV.
// The window shows how a CSV's headers were matched (and lets the teacher
// correct it), the class to take, and one row per roster pupil with what
// importing would do to it; nothing is written before 取り込む.
class frm名簿取込 : public QDialog {
  public:
    using 時計 = std::function<QDateTime()>;

    // version is the stamp the windows keep of the data file; an import
    // sets it. clock gives the time new pupils' keys are made from.
    frm名簿取込(const QString& dataPath, CIniFile& common, const バックアップ& backups,
                データ版* version, 対話& 対話先, ファイル選択& 選択, 時計 clock,
                QWidget* parent = nullptr);

    enum 列 { 状態, 氏名, 学年, 学級, 番号, 理由, 代わり, 列数 };

    QLineEdit* txt名簿;
    QPushButton *cmdフォルダ, *cmdファイル, *cmd読込み;
    QLabel* lbl名簿;
    QGroupBox* fra列対応;
    std::array<QComboBox*, 名簿列数> cbo列{};
    QComboBox* cbo学級;
    // The grade of pupils the roster names none for; shown only then.
    QLabel* lbl学年;
    QComboBox* cbo学年;
    QRadioButton *optひらがな, *optカタカナ;
    QTableWidget* tbl取込;
    QLabel* lbl件数;
    QListWidget *lst名簿外, *lst除外;
    QLabel* lbl説明;
    QPushButton *cmd取り込む, *cmdキャンセル;

    // The stand-in box of a row for a character; nullptr when it has none.
    QLineEdit* 代替欄(int row, const QString& ch) const;

    void cmdフォルダ_Click();
    void cmdファイル_Click();
    // Reads the roster the path box names.
    void cmd読込み_Click();
    void cbo列_Click(int column);
    void cbo学級_Click();
    void cbo学年_Click();
    void cmd取り込む_Click();

    // The preview as it stands; nothing before a roster was read.
    const std::optional<取込予定>& 予定() const { return 予定_; }
    const 取込結果& 結果() const { return 結果_; }

  private:
    void 名簿表示();
    void 予定作成();
    void 表を作る();
    void 代替変更(QLineEdit* box, const QString& ch, const QString& standIn);

    QString dataPath_;
    CIniFile& common_;
    const バックアップ& backups_;
    データ版* version_;
    対話& 対話_;
    ファイル選択& 選択_;
    時計 clock_;
    QByteArray 内容_;  // the data file as the preview was made from it
    std::optional<名簿> 名簿_;
    QString 読んだパス_;  // the path 名簿_ was read from
    取込指定 指定_;
    std::optional<取込予定> 予定_;
    // The characters each roster pupil needed a stand-in for, kept once the
    // stand-in is given, so that the box stays to be corrected.
    std::map<int, QStringList> 代替文字_;
    struct 代替欄情報 {
        int 行;
        QString 文字;
        QLineEdit* 欄;
    };
    std::vector<代替欄情報> 代替欄_;
    取込結果 結果_;
    bool 作成中_ = false;  // the boxes are being filled: their signals change nothing
    int 次の欄_ = -1;      // the stand-in box the focus goes to once the table is made anew
};
