#pragma once

#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "PupilRecord.h"
#include "報告.h"

struct アプリ文脈;

// Asks for a new pupil's name and the edition of its record, and appends the
// pupil to the data file. The edition offered is the one the class gives a
// new pupil (新規児童の版 of the context's list); the teacher may choose the
// other.
class frm児童追加 : public QDialog {
  public:
    using 時計 = std::function<QDateTime()>;
    frm児童追加(アプリ文脈& c, 対話& 対話先, 時計 clock = &QDateTime::currentDateTime,
                QWidget* parent = nullptr);

    QLabel* lbl項目;
    QLineEdit* txt児童_氏名;
    QPushButton *cmd児童追加, *cmd追加中止;
    QRadioButton *opt平成, *opt令和;

    // The edition the new pupil's record is written in, as chosen.
    記録版 版() const;
    void 版設定(記録版 v);

    void cmd児童追加_Click();

    // "yyyymmdd" "hhmmss" and the name as typed.
    static QString 児童キー作成(const QDateTime& now, const QString& name);

  private:
    アプリ文脈& c_;
    対話& 対話_;
    時計 clock_;
};
