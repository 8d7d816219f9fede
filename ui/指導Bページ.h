#pragma once

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTextEdit>
#include <QWidget>
#include <array>

#include "PupilRecord.h"
#include "PupilRecordLayout.h"

class CIniFile;

// Tab 3, 指導記録 B: integrated study, behaviour and special activities.
class 指導Bページ : public QWidget {
  public:
    explicit 指導Bページ(QWidget* parent);

    std::array<QLabel*, 3> lbl総合学習記録{};
    QTextEdit *txt学習活動, *txt観点, *txt評価;
    std::array<QComboBox*, 10> cbo行動記録{};
    std::array<QComboBox*, 4> cbo特別活動{};

    // The current forms' 特別の教科 道徳 (every grade) and 外国語活動
    // (grades 3 and 4), shown for a record of those forms only.
    QWidget* pic令和;
    QLabel *lbl道徳, *lbl外国語活動;
    QTextEdit *txt道徳, *txt外国語活動;
    // Where the stock phrase column of a family ("道徳", "外国語活動") goes,
    // under its box: a holder with a horizontal layout of its own.
    QWidget* 定型文置き場(const QString& family) const;

    void 表示(const PupilRecord& r, int g, CIniFile& print, const QString& defFont, double defSize);
    void 取込み(PupilRecord& r, int g) const;
    QWidget* 欄(const 項目情報& field) const;

  private:
    void 並べる(bool reiwa);
    記録版 版_ = 記録版::平成;
    QWidget *置き場道徳_, *置き場外国語活動_;
    QGroupBox *fra行動_, *fra特別活動_;
    QVBoxLayout* 右列_;
    QHBoxLayout* 下段_;
};
