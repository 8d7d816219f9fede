#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "PupilRecord.h"
#include "和暦.h"

// The boxes of one date of the 学籍 tab: year, month and (for a day) day,
// after the era. A 平成 record shows the fixed caption "平成" and keeps the
// years as typed. A record of the current forms shows an era to choose; its
// year box takes the year within the era (元 for 1) or a Western year, and
// the record keeps the Western year.
//
// A date of the current forms is checked when the focus leaves its boxes: a
// date that cannot exist is told at once and the focus goes back. Collected
// while it still cannot exist (another pupil clicked, the tab switched, the
// window closed), the record keeps the date it had and the reason is
// returned for the window to tell.
class 日付欄組 : public QObject {
  public:
    // caption names the date in messages ("入学年月日"); era is the row's
    // "平成" caption, beside which the era choice goes; day is null for a
    // year and month, month and day for a school year (年度, named by its
    // 1 May).
    日付欄組(const QString& caption, QLabel* era, QLineEdit* year, QLineEdit* month, QLineEdit* day,
             QObject* parent);

    QComboBox* cbo年号;
    const QLineEdit* 年の欄() const { return 欄_[0]; }

    // The stored parts (day empty for a year and month) into the boxes.
    void 表示(記録版 v, const QString& year, const QString& month, const QString& day);
    // The boxes into the stored parts (null where the date has no such
    // part). A date of the current forms left as shown keeps its stored
    // text; one that cannot exist keeps the stored date, and the message
    // saying so is returned.
    std::optional<QString> 取込み(QString& year, QString* month, QString* day);

    // Tells the teacher of a date left that cannot exist; the focus goes
    // back to the box left after.
    std::function<void(const QString& text)> 誤りの知らせ;

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    和暦::欄の日付 入力() const;
    和暦::欄の日付 表示形(const QString& year, const QString& month, const QString& day) const;
    和暦::欄の保存 保存形(const 和暦::欄の日付& typed) const;
    void 離れた後(QWidget* left);
    // Whether w is a part of this date: its era, its boxes and their captions.
    bool 内側(QWidget* w) const;

    QString 名前_;
    QLabel* 平成_;
    std::array<QLineEdit*, 3> 欄_;
    記録版 版_ = 記録版::平成;
    和暦::欄の日付 表示中_;  // what 表示 put into the boxes
    int 世代_ = 0;           // a check pending from before 表示 or 取込み is dropped
};
