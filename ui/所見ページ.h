#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <array>

#include "PupilRecord.h"
#include "PupilRecordLayout.h"

class CIniFile;

// Tab 4, 総合所見: findings, attendance and remarks of one grade, with the
// grade's evaluations summed up.
class 所見ページ : public QWidget {
  public:
    explicit 所見ページ(QWidget* parent);

    // The summary rows: nine subjects of the 平成 forms, ten of the current ones.
    std::array<QLabel*, 令和教科数> lbl成績{}, lbl成績教科{};
    QLabel* lbl児童氏名表示1;
    QLabel* lbl総合所見;
    QTextEdit* txt総合所見;
    std::array<QPushButton*, 8> cmd定型文挿入_総合所見{};
    std::array<QComboBox*, 8> cbo総合所見{};
    QPushButton* cmd総合所見;
    QLabel* lbl学年_出席の記録;
    std::array<QLineEdit*, 3> txt出欠の記録{};
    QLabel *lbl出席するべき日数, *lbl出席日数;
    QTextEdit* txt備考;
    QLabel* lbl備考;
    std::array<QPushButton*, 5> cmd定型文挿入_備考{};
    std::array<QComboBox*, 5> cbo備考{};
    QPushButton* cmd備考;

    void 表示(const PupilRecord& r, int g, const QString& gradeText, CIniFile& print,
              const QString& defFont, double defSize);
    void 取込み(PupilRecord& r, int g) const;
    QWidget* 欄(const 項目情報& field) const;

    // On leaving an attendance box: the two computed days, or "" when a box
    // does not read as a number.
    void 出欠計算();
    // The summary row of a subject: its viewpoints joined by a space, then
    // the mark.
    static QString 成績行(const PupilRecord& r, int g, int subject);
};
