#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "PrintWay.h"

// A print run without the window, into a PDF file.
struct 印刷指定 {
    QString データ;
    int パターン = -1;  // 0 様式1, 1 様式2 front, 2 様式2 back
    int 学年 = -1;      // 0..5, 6 for all
    int 並び学年 = 0;   // the year whose class numbers order the list
    QStringList キー;   // the pupils to print; all in list order when empty
    QString PDF;
    // The print settings file; none means the one the program would use
    // (the remembered one, else the one beside the executable).
    QString 印刷設定;
    // How pupils of the current forms print; none means the way the print
    // dialog remembers for the layout. 平成 pupils print their texts alone.
    std::optional<印刷方式> 方式;
};

// The way a --form value names: "drawn" or "texts"; nothing for another text.
std::optional<印刷方式> 印刷方式指定(const QString& value);

// Needs a QGuiApplication (fonts). On failure sets why and leaves whatever
// was at the PDF path as it was; a run that prints no page is a failure.
// Texts that do not fit their boxes (printed smaller or cut with "…") are
// told in 注意, one a line, when it is given.
bool PDF印刷(const 印刷指定& 指定, QString* why, QString* 注意 = nullptr);

// The page for checking where a printer puts its ink, as a PDF whose sheet is
// the whole page (no printer's margins). Same failures as PDF印刷.
bool 確認用紙PDF(const QString& pdf, QString* why);
