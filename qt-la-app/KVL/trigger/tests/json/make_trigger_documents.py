#!/usr/bin/env python3
"""Writes the trigger JSON documents of the import tests with Python's own
json module, so that the reader is checked against an independent writer.
Run it from this folder when a document is added or changed."""
import json


def event(**members):
    return members


def doc(clause=None, config=None, **root):
    d = {"importSchema": "Trigger", "protocol": "MIPI I3C"}
    d.update(root)
    if config is not None:
        d["protocol config"] = config
    if clause is not None:
        d["clause trigger"] = clause
    return d


def state(ev, nested=(), **members):
    e = dict(ev)
    if nested:
        e["clause trigger"] = [{"Event": n} for n in nested]
    s = {"Event": e}
    s.update(members)
    return s


addr = event(Address={"value": "50", "R/W": "read", "ACK": "nack"})
documents = {
    "default_state": doc(),
    "px_schema": doc(importSchema="PX Trigger"),
    "nine_states": doc(clause=[state(event())] * 9),
    "empty_states": doc(clause=[]),
    "events_4_4_1": doc(clause=[state(event(), [event()] * 3), state(event(), [event()] * 3), state(event())]),
    "events_3_3_3": doc(clause=[state(event(), [event()] * 2)] * 3),
    "false_branch_5": doc(clause=[state(event(), **{"false branch to": 5}), state(event()),
                                  state(event(), **{"false branch to": 1})]),
    "address_read": doc(clause=[state(addr)]),
    "address_5x": doc(clause=[state(event(Address={"value": "5X", "R/W": "x"}))]),
    "address_0x50": doc(clause=[state(event(Address={"value": "0x50"}))]),
    "ccc_xx": doc(clause=[state(event(CCC={"value": "XX"}))]),
    "address_ccc_06": doc(clause=[state(event(Address={"value": "50", "R/W": "w"},
                                              CCC={"value": "06h", "T-bit": "1"},
                                              Data=[{"value": "A5", "T-bit": "0"}, {"value": "X3"}],
                                              **{"logic condition": "OR", "Any offset": False,
                                                 "Fixed offset": True}))]),
    "tbit_x": doc(clause=[state(event(CCC={"value": "07", "T-bit": "X"}))]),
    "version_2": doc(Version=2),
    "version_0": doc(Version=0),
    "version_1_0": doc(Version=1.0),
    "version_string": doc(Version="2"),
    "timing_thigh": doc(config={"Timing Violation": {"tHIGH": 300}}),
    "timing_empty": doc(config={"Timing Violation": {}}),
    "config_full": doc(config={"Channel": {"SCK": 5, "SDA": -2},
                               "Simple Trigger": {"Start of frame": True, "Stop of frame": True},
                               "Error Trigger": {"SDR": {"TE0": True, "TE5": True}, "DDR": {"CRC": True}}}),
    "protocol_rffe": doc(protocol="MIPI RFFE"),
    "schema_power": doc(importSchema="Power Sequence"),
    "root_array": [doc()],
    "no_protocol": {"importSchema": "Trigger"},
    "node_not_object": doc(clause=[1]),
    "node_without_event": doc(clause=[{"false branch to": 0}]),
}

for name, d in documents.items():
    with open(name + ".json", "w", encoding="utf-8") as f:
        json.dump(d, f, indent=1)

# The json module never writes a key twice; this document is written by hand
# (the reader takes the first of two members of one name).
with open("duplicate_schema.json", "w", encoding="utf-8") as f:
    f.write('{"importSchema": "Trigger", "importSchema": "Power Sequence", "protocol": "MIPI I3C"}')
