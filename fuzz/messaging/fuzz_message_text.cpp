// Any received text: parsing never crashes, and the field splitter in both delimiter modes.
#include "orvomessagetext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    for (auto type : {TOrvoConnectionType::ctTCP, TOrvoConnectionType::ctUDPUnicast, TOrvoConnectionType::ctMultiCast}) {
        for (bool serials : {false, true}) {
            TOrvoTextForm form;
            form.useMessageDelimiterDLE = serials;
            // Each connection type is parsed with serials off and on, the form's DLE delimiter
            // flag matching; a parse that says valid but has an empty trigger stops the run
            // through the trap.
            const TOrvoParsedText parsed = ParseMessageText(1, text, {type, serials}, form);
            if (parsed.valid && parsed.trigger.isEmpty())
                __builtin_trap();
        }
    }
    // The splitter runs with ';' and the flag off and on; its results are dropped, only a crash
    // counts.
    SplitFields(text, ';', false);
    SplitFields(text, ';', true);
    return 0;
}
