#include "pixel_budget.hpp"

#include "../image/image_limits.hpp"

namespace frelt {
namespace {

// The pixels and what to give back when the last holder lets go. The ledger
// may already be gone then (the host ends while a backend still holds one).
template <class Ledger>
struct Counted {
    Counted(RgbaImage held, std::weak_ptr<Ledger> from, std::string label)
        : image(std::move(held)), ledger(std::move(from)), webview(std::move(label)) {}
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() {
        auto book = ledger.lock();
        if (!book) {
            return;
        }
        auto entry = book->held.find(webview);
        if (entry == book->held.end()) {
            return;
        }
        entry->second -= image.rgba.size();
        if (entry->second == 0) {
            book->held.erase(entry);
        }
    }

    RgbaImage image;
    std::weak_ptr<Ledger> ledger;
    std::string webview;
};

}  // namespace

ImageAdmission PixelBudget::admission(std::string_view webview) const {
    auto held = this->held(webview);
    return [held](std::uint32_t width, std::uint32_t height) {
        return admit_image(width, height, held);
    };
}

std::shared_ptr<const RgbaImage> PixelBudget::hold(std::string_view webview, RgbaImage image) {
    auto bytes = image.rgba.size();
    auto counted =
        std::make_shared<Counted<Ledger>>(std::move(image), m_ledger, std::string(webview));
    if (bytes > 0) {
        m_ledger->held[std::string(webview)] += bytes;
    }
    return {counted, &counted->image};
}

std::uint64_t PixelBudget::held(std::string_view webview) const {
    auto it = m_ledger->held.find(webview);
    return it == m_ledger->held.end() ? 0 : it->second;
}

}  // namespace frelt
