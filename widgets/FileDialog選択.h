#pragma once

#include <QWidget>

#include "報告.h"

// Qt's own file dialogs rather than the desktop's: they speak the language
// of the program's translations whatever the desktop runs.
class FileDialog選択 final : public ファイル選択 {
  public:
    explicit FileDialog選択(QWidget* parent = nullptr) : parent_(parent) {}
    QString 開く(const QString& 題, const QString& 絞込み, const QString& 開始フォルダ) override;
    QString 保存先(const QString& 題, const QString& 絞込み) override;
    QString フォルダ(const QString& 題) override;

  private:
    QWidget* parent_;
};
