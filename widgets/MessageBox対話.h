#pragma once

#include <QWidget>

#include "報告.h"

// The real message boxes. Our texts join their lines with CR; Qt breaks
// lines at LF.
class MessageBox対話 final : public 対話 {
  public:
    explicit MessageBox対話(QWidget* parent = nullptr) : parent_(parent) {}
    void 警告(const QString& 題, const QString& 本文) override;
    void 注意(const QString& 題, const QString& 本文) override;
    void 情報(const QString& 題, const QString& 本文) override;
    bool 確認(const QString& 題, const QString& 本文, 種類 icon = 種類::情報) override;
    int 選択(const QString& 題, const QString& 本文, const QStringList& buttons) override;

  private:
    QWidget* parent_;
};

QString 表示用改行(const QString& text);
