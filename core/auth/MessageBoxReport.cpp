#include "MessageBoxReport.h"

#include <QMessageBox>

void MessageBoxReport::警告(const QString& 題, const QString& 本文) {
    // Our texts join their lines with CR; Qt breaks lines at LF.
    QString text = 本文;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox::critical(parent_, 題, text);
}
