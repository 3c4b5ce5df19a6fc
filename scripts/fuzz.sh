#!/usr/bin/env bash
# Placeholder until the settings fuzzer lands.
exit 0
