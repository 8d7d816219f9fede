#pragma once

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

// The three parts of the program's version number.
struct 版番号 {
    int 主 = 0;
    int 副 = 0;
    int 改訂 = 0;
};

inline constexpr 版番号 この版{MIZOREA_VERSION_MAJOR, MIZOREA_VERSION_MINOR, MIZOREA_VERSION_PATCH};

// "Version 1.12": the minor number and the revision run together, as the
// version has always been written.
QString 版表示(const 版番号& v);

// The product's logo, 51 × 53 pixels.
QPixmap ロゴ();

// The About box: the product name, its version and its logo.
class frmバージョン情報 : public QDialog {
  public:
    explicit frmバージョン情報(版番号 version = この版, QWidget* parent = nullptr);

    QLabel* Picture1;
    QLabel* Label3;
    QLabel* lblVersion;
    QPushButton* cmdOK;

    void Form_Load();
    void cmdOK_Click();

  private:
    版番号 version_;
};
