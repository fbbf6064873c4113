#pragma once
// What kind of adapter a network interface is, decided from a few facts the kernel gives about it.
//
// Only an interface backed by a device (a card on a bus, a virtual machine's network device)
// whose address is the device's own permanent one counts as an Ethernet card. Interfaces the
// kernel makes up (ifb, veth, bridges, tap, bonds, VLANs, macvlan, docker) and cards whose
// address is random or was set by a program get addresses that change between boots or
// connections, so they cannot name the machine.
#include <string>

#include "platform/types.h"

namespace platform {

struct InterfaceFacts {
  unsigned hardwareType = 0;   // ARPHRD_* of the link
  bool hasDevice = false;      // backed by a device (/sys/class/net/NAME/device)
  int addressAssignment = -1;  // addr_assign_type: 0 permanent, 1 random, 2 stolen, 3 set; -1 unknown
  bool wireless = false;       // a wireless card (wireless/ or phy80211/ beside it)
};

// The interface type number (IF_TYPE_* of platform/netinfo.h) for the facts.
DWORD InterfaceTypeOf(const InterfaceFacts& facts);

// Reads the facts of interface `name` below `classNet` (normally "/sys/class/net"). A name that
// could leave that folder yields no facts beyond the hardware type.
InterfaceFacts ReadInterfaceFacts(const std::string& classNet, const std::string& name, unsigned hardwareType);

}  // namespace platform
