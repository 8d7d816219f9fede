/*
 * Reads a printer's minimum margins in points from its page layout, either to report them for a
 * printer named by text or to set them as that printer's page margins.
 */
#include "PrinterArea.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
QMarginsF 最小余白(const QPrinter& printer) {
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    return layout.minimumMargins();
}
}  // namespace

QMarginsF 印字域余白(const QString& printerName) {
    if (printerName.isEmpty()) return {};
    return 最小余白(QPrinter(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution));
}

void 印字域に合わせる(QPrinter& printer) {
    printer.setFullPage(false);
    printer.setPageMargins(最小余白(printer), QPageLayout::Point);
}
