/*
 * Maps a font name from the settings to its installed family through a fixed table; unknown names
 * come back unchanged.
 */
#include "FontNames.h"

const フォント対応 フォント対応表[5] = {
    {u"ＭＳ ゴシック", u"IPAGothic"},    {u"ＭＳ 明朝", u"IPAMincho"},
    {u"ＭＳ Ｐゴシック", u"IPAPGothic"}, {u"ＭＳ Ｐ明朝", u"IPAPMincho"},
    {u"Terminal", u"IPAGothic"},
};

QString 実フォント名(const QString& name) {
    for (const auto& f : フォント対応表)
        if (name == QStringView(f.設定名)) return QString::fromUtf16(f.実名);
    return name;
}
