#include "名簿.h"

QString 名簿列名(名簿列 c) {
    static const char16_t* const names[] = {
        u"氏名",           u"ふりがな",   u"性別", u"生年月日", u"住所", u"保護者氏名",
        u"保護者ふりがな", u"保護者住所", u"学年", u"組・学級", u"番号"};
    return QString::fromUtf16(names[static_cast<int>(c)]);
}

列対応 列照合(const QStringList& header) {
    列対応 m;
    m.見出し = header;
    return m;
}

std::optional<名簿> 名簿読込み(const QString&, const 名簿読込指定&, QString* error) {
    if (error) *error = QStringLiteral("まだ使えません。");
    return std::nullopt;
}

bool 列対応適用(名簿&, const 列対応&, QString* error) {
    if (error) *error = QStringLiteral("まだ使えません。");
    return false;
}

int 学級検索(const 名簿&, const QString&) { return -1; }
