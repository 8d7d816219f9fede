#include "令和様式.h"

#include <QHash>

#include "PrintRun.h"
#include "TextWrap.h"
#include "令和作図.h"

namespace 令和様式 {
namespace {

const std::array<様式, 3>& 全様式() {
    static const std::array<様式, 3> all{作図部::様式1(), 作図部::様式2表(), 作図部::様式2裏()};
    return all;
}

}  // namespace

const 様式& 様式表(印刷パターン pattern) { return 全様式()[static_cast<size_t>(pattern)]; }

const 項目* 項目検索(const QString& name) {
    static const QHash<QString, const 項目*> index = [] {
        QHash<QString, const 項目*> h;
        for (const 様式& f : 全様式())
            for (const 項目& i : f.項目一覧) h.insert(i.名前, &i);
        return h;
    }();
    return index.value(name, nullptr);
}

double 折返し幅(double outerWidth) { return outerWidth - 2 * 内余白 - 折返し::許容; }

bool 令和項目か(const QString& name) { return 項目検索(name) != nullptr; }

std::optional<画面寸法> 画面用寸法(const QString& name) {
    const 項目* i = 項目検索(name);
    if (!i) return std::nullopt;
    // A screen box wraps at its width less the frame's margins: it gets the
    // width that makes it wrap where the paper does.
    const double w =
        i->kind == 種別::複数行 ? 折返し幅(i->枠.width()) + 折返し::余白 : i->枠.width();
    return 画面寸法{i->フォント, i->サイズ, w};
}

}  // namespace 令和様式
