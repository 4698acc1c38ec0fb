package org.halcyra.bridgetest;

// A main class without any of the bridge's methods: every call takes its fallback.
public class BridgeEmpty {
}
