#pragma once

#include <QWidget>

#include "報告.h"

// Reports through a message box with the stop icon.
class MessageBoxReport final : public 報告先 {
public:
    explicit MessageBoxReport(QWidget* parent = nullptr) : parent_(parent) {}
    void 警告(const QString& 題, const QString& 本文) override;

private:
    QWidget* parent_;
};
