#include "TextPool.h"

namespace clavix {

std::uint32_t TextPool::intern(std::string_view text)
{
    const auto found = codes_.find(text);
    if (found != codes_.end()) {
        return found->second;
    }
    const auto code = static_cast<std::uint32_t>(texts_.size());
    const std::string& stored = texts_.emplace_back(text);
    codes_.emplace(std::string_view(stored), code);
    return code;
}

void TextPool::clear()
{
    codes_.clear();
    texts_.clear();
}

std::size_t TextPool::memoryUsage() const
{
    std::size_t bytes = texts_.size() * (sizeof(std::string) + sizeof(void*) * 4);
    for (const auto& text : texts_) {
        if (text.capacity() > 15) {
            bytes += text.capacity() + 1;
        }
    }
    return bytes;
}

}  // namespace clavix
