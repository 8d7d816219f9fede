// The form image of the alignment view: loaded, laid over the whole sheet or
// fitted by two points, or taken away; kept in the window until 保存.
#include "frm位置合わせ.h"

void frm位置合わせ::画像表示() {
    画像エラー_.clear();
    画像表示_ = 画像_.画像(様式(), 版(), &画像エラー_);
    pic用紙->set様式画像(chk様式画像->isChecked() ? 画像表示_.画像 : QImage(), 画像表示_.用紙へ);
    // A layout of the current forms without a scan shows the form the
    // program draws, which a board's printed form follows.
    下敷き_ = {};
    if (版() == 記録版::令和 && chk様式画像->isChecked()) {
        const auto setting = 画像_.設定(様式(), 版(), nullptr);
        if (setting && !setting->有り())
            下敷き_ = 令和様式の下敷き(様式(), a_.PrintSettingsFile, a_.既定);
    }
    pic用紙->set下敷き(下敷き_.線.empty() && 下敷き_.文字列.empty() ? nullptr : &下敷き_);
    状態表示();
}

bool frm位置合わせ::画像変更(const 様式画像& image) {
    QString why;
    if (!画像_.変更(様式(), 版(), image, &why)) {
        対話_.警告(QStringLiteral("警告"), why);
        return false;
    }
    chk様式画像->setChecked(true);
    画像表示();
    return true;
}

void frm位置合わせ::画像読込み() {
    const QString path = 様式画像選択 ? 様式画像選択() : QString();
    if (path.isEmpty()) return;
    // A new scan starts as the whole sheet; two points fit it closer.
    様式画像 image;
    image.パス = path;
    画像変更(image);
}

void frm位置合わせ::用紙全体に合わせる() {
    QString why;
    auto image = 画像_.設定(様式(), 版(), &why);
    if (!image || !image->有り()) {
        if (image) why = QStringLiteral("この様式の用紙画像がありません。先に読み込んでください。");
        対話_.注意(QStringLiteral("位置合わせ画面"), why);
        return;
    }
    image->方法 = 様式画像::合わせ方::用紙全体;
    画像変更(*image);
}

void frm位置合わせ::二点で合わせる() {
    if (画像表示_.画像.isNull()) {
        対話_.注意(QStringLiteral("位置合わせ画面"),
                   QStringLiteral("この様式の用紙画像がありません。先に読み込んでください。"));
        return;
    }
    chk様式画像->setChecked(true);
    fra基準点->始める();
    fra基準点->show();
    pic用紙->点指定 = [this](QPointF sheet) { 点指定(sheet); };
    状態表示();
}

bool frm位置合わせ::点指定(QPointF sheet) {
    bool ok = false;
    const QTransform toImage = 画像表示_.用紙へ.inverted(&ok);
    if (!ok) return false;
    const QPointF pixel = toImage.map(sheet);
    const QRectF inside(QPointF(0, 0), QSizeF(画像表示_.画像.size()));
    if (!inside.contains(pixel)) return false;
    fra基準点->点(画像表示_.元の画素へ.map(pixel), sheet);
    return true;
}

void frm位置合わせ::基準点決定() {
    const auto points = fra基準点->対応点();
    if (!points) {
        対話_.注意(
            QStringLiteral("位置合わせ画面"),
            QStringLiteral("画像の上で2つの点をクリックし、それぞれの位置を入力してください。"));
        return;
    }
    QString why;
    auto image = 画像_.設定(様式(), 版(), &why);
    if (!image || !image->有り()) return;
    image->方法 = 様式画像::合わせ方::二点;
    image->点1 = points->first;
    image->点2 = points->second;
    if (!画像変更(*image)) return;
    fra基準点->hide();
    pic用紙->点指定 = nullptr;
    状態表示();
}

void frm位置合わせ::画像を使わない() { 画像変更(様式画像{}); }
