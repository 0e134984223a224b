#include "core/scriptcontract.h"

namespace purgely::ScriptContract {

bool declaresContract(std::string_view head)
{
    // Only the head counts: the marker written in a here-document or a
    // comment far below says nothing of the script itself.
    for (int line = 0; line < kMarkerLines && !head.empty(); ++line) {
        const std::size_t end = head.find('\n');
        std::string_view text = head.substr(0, end);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text == kMarker)
            return true;
        if (end == std::string_view::npos)
            break;
        head.remove_prefix(end + 1);
    }
    return false;
}

} // namespace purgely::ScriptContract
