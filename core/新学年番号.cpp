/*
 * Puts the next year's rows in the order of their typed positive numbers by stably sorting
 * indices, then moving the rows into a new vector.
 */
#include "新学年番号.h"

#include <algorithm>
#include <limits>

#include "NumberText.h"

void 学年の番号順(std::vector<新学年行>& rows) {
    // Infinity sorts rows without a positive number after all others; e.g. numbers 3, blank, 1
    // give the order 1, 3, blank.
    std::vector<double> number(rows.size(), std::numeric_limits<double>::infinity());
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i)
        if (const auto n = 数値::数値変換(rows[i].新しい番号.trimmed()); n && *n > 0) {
            number[i] = *n;
            any = true;
        }
    if (!any) return;
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return number[a] < number[b]; });
    std::vector<新学年行> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}
