/*
 * Keeps the component-wide switches in atomics, so the creation refusal and the legacy decoder can
 * be set and read from any thread.
 */
#include "korvel/Component.h"

#include <pugixml.hpp>

#include <atomic>

namespace korvel {

namespace {

std::atomic<bool> g_refused{false};
std::atomic<LegacyDecoder> g_decoder{nullptr};

}  // namespace

bool CanCreateDocument()
{
    return !g_refused.load();
}

void SetCreationRefused(bool refused)
{
    g_refused = refused;
}

void SetLegacyDecoder(LegacyDecoder decoder)
{
    g_decoder = decoder;
}

LegacyDecoder GetLegacyDecoder()
{
    return g_decoder.load();
}

std::string GetInformation()
{
    const int version = PUGIXML_VERSION;
    // A PUGIXML_VERSION of 1130 gives 1130 / 1000 = 1 and 130 / 10 = 13, so the text reads
    // "pugixml 1.13".
    return "korvel 1.0 (pugixml " + std::to_string(version / 1000) + "." + std::to_string(version % 1000 / 10) + ")";
}

}  // namespace korvel
