#pragma once

#include <QComboBox>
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

    void 表示(const PupilRecord& r, int g, CIniFile& print, const QString& defFont, double defSize);
    void 取込み(PupilRecord& r, int g) const;
    QWidget* 欄(const 項目情報& field) const;
};
