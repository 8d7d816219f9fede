#pragma once

#include <QMarginsF>
#include <QString>

class QPrinter;

// The printable area of a printer as its driver reports it, as page margins
// in points (its minimum margins); none for no printer. The preview, the PDF
// and every view of a page show the page with these margins, so that they
// show where that printer puts ink.
QMarginsF 印字域余白(const QString& printerName);

// Sets the printer's page margins to its printable area: the layouts and a
// settings file tuned for this printer count from there, and Qt's default
// margins would move every item a few millimetres.
void 印字域に合わせる(QPrinter& printer);
