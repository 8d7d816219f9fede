#include "名簿CSV.h"

std::vector<CSV行> CSV解析(QStringView text) {
    std::vector<CSV行> rows;
    QStringList cells;
    QString cell;
    int line = 1, rowLine = 1;
    bool quoted = false, any = false;
    const auto endRow = [&] {
        cells << cell;
        rows.push_back({cells, rowLine});
        cells.clear();
        cell.clear();
        any = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n'))) ++line;
                cell += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            cells << cell;
            cell.clear();
            any = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            endRow();
            rowLine = ++line;
        } else {
            cell += c;
            any = true;
        }
    }
    if (any || !cell.isEmpty() || !cells.isEmpty()) endRow();
    return rows;
}
