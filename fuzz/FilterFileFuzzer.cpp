// Reads arbitrary bytes as a filter file, as the filter builder's Open does. A file read
// without error must describe itself and write back to text that reads as the same tree.
//
// The same bytes are also a recipe for a tree made as the filter dialogs make one: groups of
// each kind, nested, and conditions of every operator on every column from typed texts,
// through makeCondition. Every tree so made must write to a file that reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ConditionOperators.h"
#include "FilterDescription.h"
#include "FilterFile.h"
#include "GridColumns.h"

namespace {

constexpr int kMaxRecipeDepth = 4;
constexpr std::size_t kMaxChildren = 6;

class Recipe {
public:
    explicit Recipe(std::string_view bytes) : rest_(bytes) {}

    bool done() const { return rest_.empty(); }
    std::size_t pick(std::size_t choices) {
        if (rest_.empty()) {
            return 0;
        }
        const auto byte = static_cast<unsigned char>(rest_.front());
        rest_.remove_prefix(1);
        return byte % choices;
    }
    // A typed text: a length byte, then that many bytes read as UTF-8, as a line edit holds it.
    QString text() {
        const std::size_t length = pick(32);
        const std::string_view typed = rest_.substr(0, length);
        rest_.remove_prefix(typed.size());
        return QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size()));
    }

private:
    std::string_view rest_;
};

// Every operator the dialogs have, relative dates included, offered here on every column so
// that the reader meets what the engine accepts rather than only what a dialog lists today.
const std::vector<clavix::ConditionOperator>& everyOperator() {
    static const std::vector<clavix::ConditionOperator> operators = [] {
        std::vector<clavix::ConditionOperator> all =
            clavix::conditionOperators(clavix::FieldKind::Date);
        for (const clavix::ConditionOperator& op :
             clavix::conditionOperators(clavix::FieldKind::String)) {
            if (op.op == clavix::FilterOperator::Like || op.op == clavix::FilterOperator::NotLike) {
                all.push_back(op);
            }
        }
        return all;
    }();
    return operators;
}

clavix::FilterGroup buildGroup(Recipe& recipe, int depth) {
    clavix::FilterGroup group;
    group.op = static_cast<clavix::GroupOperator>(recipe.pick(4));
    const std::size_t children = recipe.pick(kMaxChildren + 1);
    for (std::size_t i = 0; i < children && !recipe.done(); ++i) {
        if (depth < kMaxRecipeDepth && recipe.pick(4) == 0) {
            group.children.emplace_back(buildGroup(recipe, depth + 1));
            continue;
        }
        const auto column =
            static_cast<int>(recipe.pick(static_cast<std::size_t>(clavix::kGridColumnLimit)));
        const clavix::ConditionOperator& op = everyOperator()[recipe.pick(everyOperator().size())];
        const QString typed = recipe.text();
        try {
            group.children.emplace_back(clavix::makeCondition(column, op, typed));
        } catch (const std::invalid_argument&) {
            // The dialog shows the message and makes no condition.
        }
    }
    return group;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    try {
        const clavix::FilterGroup root = clavix::readFilter(content);
        const QString description = clavix::filterDescription({root, true});
        if (description.isEmpty() || clavix::readFilter(clavix::writeFilter(root)) != root) {
            std::abort();
        }
    } catch (const clavix::FilterFileError&) {
        // Not a filter file: refused with a message, as it should be.
    }

    Recipe recipe(content);
    const clavix::FilterGroup made = buildGroup(recipe, 0);
    try {
        if (clavix::readFilter(clavix::writeFilter(made)) != made) {
            std::abort();
        }
    } catch (const clavix::FilterFileError&) {
        // A filter the dialogs made that its own file cannot give back.
        std::abort();
    }
    return 0;
}
