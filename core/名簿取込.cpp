#include "名簿.h"

QString 状態名(取込状態 s) {
    switch (s) {
        case 取込状態::新規:
            return QStringLiteral("新規");
        case 取込状態::既存:
            return QStringLiteral("既存");
        case 取込状態::問題:
            return QStringLiteral("問題");
    }
    return {};
}

QString 新規児童キー(const QDateTime& now, const QString& name) {
    return now.toString(QStringLiteral("yyyyMMddHHmmss")) + name;
}

std::optional<取込予定> 取込予定作成(QByteArrayView, const 名簿&, const 取込指定&, QString* error) {
    if (error) *error = QStringLiteral("まだ使えません。");
    return std::nullopt;
}

QStringList 取込予定行(const 取込予定&) { return {}; }

bool 名簿取込み(const QString&, const 名簿&, const 取込指定&, CIniFile&, const QDateTime&,
                データ版*, const バックアップ*, 取込結果&, QString* error) {
    if (error) *error = QStringLiteral("まだ使えません。");
    return false;
}

std::optional<QByteArray> 名簿取込内容(QByteArrayView, const 名簿&, const 取込指定&, CIniFile&,
                                       const QDateTime&, 取込結果&, QString* error) {
    if (error) *error = QStringLiteral("まだ使えません。");
    return std::nullopt;
}
