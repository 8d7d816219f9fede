#include "RecordJson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <vector>

#include "NumberText.h"
#include "PupilRecordLayout.h"

namespace {

void append(QByteArray& out, const QJsonValue& v, bool indented, int depth);

void appendString(QByteArray& out, const QString& s) {
    out += '"';
    for (QChar c : s) {
        const char16_t u = c.unicode();
        switch (u) {
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20)
                    out += QStringLiteral("\\u%1").arg(u, 4, 16, QChar(u'0')).toLatin1();
                else
                    out += QString(c).toUtf8();
        }
    }
    out += '"';
}

void append(QByteArray& out, const QJsonValue& v, bool indented, int depth) {
    if (v.isString()) return appendString(out, v.toString());
    if (v.isDouble()) {
        out += 数値::数値文字列(v.toDouble()).toLatin1();
        return;
    }
    const QJsonArray a = v.toArray();
    out += '[';
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (i) out += indented && a.at(i).isArray() ? ",\n" + QByteArray(depth * 2 + 2, ' ') : ", ";
        append(out, a.at(i), indented, depth + 1);
    }
    out += ']';
}

}  // namespace

QByteArray 記録JSON(const PupilRecord& r, const QString& 年号, bool indented) {
    std::vector<std::pair<QString, QJsonValue>> fields;
    auto value = [](const auto& v) { return QJsonValue(v); };
    QHash<QString, size_t> index;  // the grade blocks interleave their fields
    auto add = [&](const 項目情報& info, const auto& v) {
        const QString name = info.名前.toString();
        auto at = index.constFind(name);
        if (at == index.cend()) {
            const bool scalar = info.学年 < 0 && info.添字 < 0;
            fields.emplace_back(name, scalar ? value(v) : QJsonValue(QJsonArray()));
            at = index.insert(name, fields.size() - 1);
            if (scalar) return;
        }
        QJsonValue& slot = fields[*at].second;
        QJsonArray top = slot.toArray();
        if (info.学年 >= 0 && info.添字 >= 0) {
            if (top.size() <= info.学年) top.append(QJsonArray());
            QJsonArray inner = top.at(info.学年).toArray();
            inner.append(value(v));
            top[info.学年] = inner;
        } else {
            top.append(value(v));
        }
        slot = top;
    };
    add(項目情報{u"児童キー"}, r.児童キー);
    const PupilListEntry& h = r.見出し;
    add(項目情報{u"児童_性別"}, h.児童_性別);
    add(項目情報{u"児童_ふりがな"}, h.児童_ふりがな);
    add(項目情報{u"児童_氏名"}, h.児童_氏名);
    add(項目情報{u"児童_生年月日_年号"}, 年号);
    for (int i = 0; i < 3; ++i) add(項目情報{u"児童_生年月日", -1, i}, h.児童_生年月日[i]);
    add(項目情報{u"児童_現住所"}, h.児童_現住所);
    本体項目巡回(r, add);

    QByteArray out = "{";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        if (indented) out += "\n  ";
        appendString(out, fields[i].first);
        out += indented ? ": " : ":";
        append(out, fields[i].second, indented, 1);
    }
    out += indented ? "\n}" : "}";
    return out;
}
