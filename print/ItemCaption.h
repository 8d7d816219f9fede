#pragma once

#include <QString>

// A print item as the teacher knows it: the blue caption clicked to open its
// settings, with the tab and frame it stands in, e.g. 「ふりがな」（学籍の記録・保護者）.
// An item that has no caption keeps its name.
QString 項目見出し(const QString& item);

// The caption alone, as the screen shows it ("ふりがな"); an item that has no
// caption gives its name.
QString 項目の見出し文字(const QString& item);
