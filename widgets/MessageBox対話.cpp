/*
 * Shows the program's messages in Qt message boxes over parent_. Each text first goes through
 * 表示用改行, so its CR breaks become the LF breaks Qt splits lines at. 確認 returns yes or no, and 選択
 * returns the index of the button pressed.
 */
#include "MessageBox対話.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

QString 表示用改行(const QString& text) {
    QString s = text;
    // CR LF is replaced before a lone CR, or "a\r\nb" would show an empty line between a and b.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

void MessageBox対話::警告(const QString& 題, const QString& 本文) {
    QMessageBox::critical(parent_, 題, 表示用改行(本文));
}

void MessageBox対話::注意(const QString& 題, const QString& 本文) {
    QMessageBox::warning(parent_, 題, 表示用改行(本文));
}

void MessageBox対話::情報(const QString& 題, const QString& 本文) {
    QMessageBox::information(parent_, 題, 表示用改行(本文));
}

bool MessageBox対話::確認(const QString& 題, const QString& 本文, 種類 icon) {
    QMessageBox box(icon == 種類::注意 ? QMessageBox::Warning : QMessageBox::Information, 題,
                    表示用改行(本文), QMessageBox::Yes | QMessageBox::No, parent_);
    // Enter must not throw work away.
    if (icon == 種類::注意) box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int MessageBox対話::選択(const QString& 題, const QString& 本文, const QStringList& buttons) {
    QMessageBox box(QMessageBox::Warning, 題, 表示用改行(本文), QMessageBox::NoButton, parent_);
    std::vector<QPushButton*> pressed;
    // Every button but the last takes the accept role and the last takes the reject role, so with
    // three buttons index 2 is the choice that keeps the work.
    for (int i = 0; i < buttons.size(); ++i)
        pressed.push_back(box.addButton(buttons[i], i + 1 == buttons.size()
                                                        ? QMessageBox::RejectRole
                                                        : QMessageBox::AcceptRole));
    // Neither Enter nor Esc throws work away: both keep it.
    if (!pressed.empty()) {
        box.setDefaultButton(pressed.back());
        box.setEscapeButton(pressed.back());
    }
    box.exec();
    for (size_t i = 0; i < pressed.size(); ++i)
        if (box.clickedButton() == pressed[i]) return static_cast<int>(i);
    // Reached when no added button matches the clicked one; with an empty list this gives -1.
    return static_cast<int>(buttons.size()) - 1;
}
