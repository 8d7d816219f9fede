/*
 * The About box: a logo painted at run time, the product name in a larger bold font, and the
 * version text. The version given to the constructor is kept and written into the label by
 * Form_Load; OK accepts.
 */
#include "frmバージョン情報.h"

#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QString 版表示(const 版番号& v) {
    // A point follows only the major number, e.g. 1, 1, 2 gives "Version 1.12".
    return QStringLiteral("Version %1.%2%3").arg(v.主).arg(v.副).arg(v.改訂);
}

QPixmap ロゴ() {
    // A record sheet under falling sleet, drawn in code so that the program
    // carries no image file.
    QPixmap logo(51, 53);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 53);
    // The background runs from dark blue at the top to light blue at the bottom over the full 53
    // pixels.
    sky.setColorAt(0, QColor(0x2F, 0x5F, 0x9A));
    sky.setColorAt(1, QColor(0x86, 0xB6, 0xE3));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    // The rounded background lies half a pixel inside each edge of the 51 × 53 image.
    p.drawRoundedRect(QRectF(0.5, 0.5, 50, 52), 8, 8);

    // The sheet, its corner folded.
    QPainterPath sheet;
    // The sheet's top-right corner is cut from (32, 18) to (39, 25), and the fold triangle fills
    // that cut.
    sheet.moveTo(13, 18);
    sheet.lineTo(32, 18);
    sheet.lineTo(39, 25);
    sheet.lineTo(39, 47);
    sheet.lineTo(13, 47);
    sheet.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(0xC9, 0xDC, 0xF0));
    QPainterPath fold;
    fold.moveTo(32, 18);
    fold.lineTo(32, 25);
    fold.lineTo(39, 25);
    fold.closeSubpath();
    p.drawPath(fold);
    p.setPen(QPen(QColor(0x2F, 0x5F, 0x9A), 1.5));
    for (int y : {29, 34, 39, 44}) p.drawLine(QPointF(17, y), QPointF(y == 44 ? 28 : 35, y));

    // Sleet: a few flakes and drops above the sheet.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF flakes[] = {{9, 8}, {20, 6}, {31, 9}, {42, 6}, {44, 16}, {7, 27}};
    for (const QPointF& f : flakes) p.drawEllipse(f, 2, 2);
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 10), QPointF(13.5, 14));
    p.drawLine(QPointF(37, 12), QPointF(35.5, 16));
    p.drawLine(QPointF(26, 11), QPointF(24.5, 15));
    return logo;
}

frmバージョン情報::frmバージョン情報(版番号 version, QWidget* parent)
    : QDialog(parent), version_(version) {
    setObjectName(QStringLiteral("frmバージョン情報"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    // Auto-fill with a white window colour gives the box a white background.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(ロゴ());
    Picture1->setFixedSize(51, 53);
    Picture1->setAccessibleName(QStringLiteral("Mizorea のロゴ"));
    Label3 = new QLabel(QStringLiteral("Mizorea"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont name = Label3->font();
    name.setPointSizeF(name.pointSizeF() * 1.6);
    name.setBold(true);
    Label3->setFont(name);
    lblVersion = new QLabel(QStringLiteral("Version"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto* g = new QGridLayout(this);
    g->setContentsMargins(16, 16, 16, 12);
    g->setHorizontalSpacing(16);
    g->addWidget(Picture1, 0, 0, 2, 1, Qt::AlignTop);
    g->addWidget(Label3, 0, 1);
    g->addWidget(lblVersion, 1, 1, Qt::AlignTop);
    g->addWidget(cmdOK, 2, 1, Qt::AlignRight);
    g->setColumnStretch(1, 1);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    Form_Load();
    setMinimumWidth(280);
    // The box cannot be resized: its size is the layout's hint, widened to at least 280 pixels.
    setFixedSize(sizeHint().expandedTo(minimumSize()));
}

void frmバージョン情報::Form_Load() { lblVersion->setText(版表示(version_)); }

void frmバージョン情報::cmdOK_Click() { accept(); }
