#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>

#include "報告.h"

class AppSettings;

// The one shift every print run adds to every item, kept in the per-user
// settings as twips and edited here in millimetres.
class frm印刷デフォルト : public QDialog {
  public:
    // shiftX and shiftY are the values held in memory since start-up; they
    // take the stored ones while the dialog loads, and OK leaves them alone
    // (a print run reads the settings again when it starts).
    frm印刷デフォルト(AppSettings& settings, double& shiftX, double& shiftY, 対話& 対話先,
                      QWidget* parent = nullptr);

    QGroupBox* Frame1;
    std::array<QLabel*, 4> lbl間隔設定{};  // 2 "縦", 3 "横"
    std::array<QLabel*, 32> lblその他{};   // 0 and 31 "mm ずらす"
    QComboBox *cbo上下, *cbo左右;
    QLineEdit *txt上下, *txt左右;
    // Says which stored values the dialog could not show; hidden otherwise.
    QLabel* lbl読めない値;
    QPushButton *cmdOK, *cmdキャンセル;

    void Form_Load();
    void cmdOK_Click();
    void cmdキャンセル_Click();

  private:
    // The stored shift of key in twips, 0 for what does not read; a line for
    // lbl読めない値 goes to notes.
    double 読込み(QStringView key, double& inMemory, QStringList& notes);
    // The text OK stores for a direction and an amount, or nothing (the
    // teacher told why) when the print run would refuse it.
    std::optional<QString> 保存値(QStringView key, const QString& sign, const QLineEdit* amount,
                                  const QString& direction);
    bool 保存(QStringView key, const QString& value);

    AppSettings& settings_;
    double& shiftX_;
    double& shiftY_;
    対話& 対話_;
};
