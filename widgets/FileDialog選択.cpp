#include "FileDialog選択.h"

#include <QFileDialog>
#include <QRegularExpression>

QString FileDialog選択::開く(const QString& 題, const QString& 絞込み,
                             const QString& 開始フォルダ) {
    return QFileDialog::getOpenFileName(parent_, 題, 開始フォルダ, 絞込み, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString FileDialog選択::保存先(const QString& 題, const QString& 絞込み) {
    QFileDialog dialog(parent_, 題, QString(), 絞込み);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without its ending gets the filter's, so that the copy
    // shows up the next time the same filter is offered.
    const auto suffix = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(絞込み);
    if (suffix.hasMatch()) dialog.setDefaultSuffix(suffix.captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

QString FileDialog選択::フォルダ(const QString& 題) {
    return QFileDialog::getExistingDirectory(
        parent_, 題, QString(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}
