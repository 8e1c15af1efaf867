// A library for the module tests: a counter in its static data, so that a
// test sees which loads share an instance.

namespace {

int g_count = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) int ProbeNext()
{
    return ++g_count;
}
