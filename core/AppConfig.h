#pragma once

// Registers the defaults of every configuration key the application reads (see the
// configuration table in README.md). They point at the local stand-in service. Call once at
// start, before the configuration file is read or anything reads a key.
void registerAppConfigDefaults();
