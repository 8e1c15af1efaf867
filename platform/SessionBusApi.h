#pragma once
// Whether the desktop session has a message bus to connect to. Asked before
// the bus library is touched at all: it starts a connection thread of its
// own on the first use, which a program that runs without a bus must not
// have.

namespace plat {

/// True when the bus library has an address to try for the session bus:
/// $DBUS_SESSION_BUS_ADDRESS, else the socket $XDG_RUNTIME_DIR/bus, else
/// a bus that dbus-launch would start for the X display in $DISPLAY.
/// A true answer does not promise that the connection succeeds.
bool HasSessionBusAddress();

}  // namespace plat
