#pragma once

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <array>

#include "PupilRecord.h"
#include "PupilRecordLayout.h"

// Tab 2, 指導記録 A: viewpoint evaluations and marks of one grade.
class 指導Aページ : public QWidget {
  public:
    explicit 指導Aページ(QWidget* parent);

    std::array<QLabel*, 9> lbl観点別学習状況{};
    std::array<QLabel*, 36> lbl観点別{};
    std::array<QComboBox*, 36> cbo観点別{};
    std::array<QLabel*, 9> lbl評定{};  // 0..7 subjects, 8 "評定＼学科"
    std::array<QComboBox*, 8> cbo評定{};
    QLabel* lbl学年0;

    // The current forms: ten subjects with the same three viewpoints, and
    // the marks of nine subjects (外国語 last, in its own field).
    QWidget *pic平成, *pic令和;
    std::array<QLabel*, 令和教科数> lbl令和教科{};
    std::array<QComboBox*, 観点別学習状況数> cbo観点別学習状況{};
    std::array<QComboBox*, 令和教科数 - 1> cbo令和評定{};
    QLabel* lbl令和評定;

    void 表示(const PupilRecord& r, int g, const QString& gradeText);
    void 取込み(PupilRecord& r, int g) const;
    QWidget* 欄(const 項目情報& field) const;

  private:
    void 令和部分を作る(QVBoxLayout* v);
    記録版 版_ = 記録版::平成;
};
