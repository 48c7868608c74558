#!/usr/bin/env python3
"""Writes the deep and the large sample of every fuzz target's corpus (fuzz/corpus/<target>/).

Deep samples nest 100,000 levels (a reader that recurses once per level overflows the stack on
them); large ones hold a few hundred KB of well-formed content. Run the fuzzers with -max_len of
at least 400000 so that both stay within reach. The encrypted save file needs the `openssl` tool.
"""
import json
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
DEPTH = 100_000
DEEP = "[" * DEPTH + "]" * DEPTH


def write(target, name, text):
    with open(os.path.join(HERE, "corpus", target, name), "w", encoding="utf-8") as f:
        f.write(text)


def save_file_key():
    with open(os.path.join(HERE, "..", "assets", "product", "product.json"), encoding="utf-8") as f:
        return json.load(f)["keys"]["SAVE_FILE_KEY"].encode()


def encrypt(text):
    key = save_file_key().hex()
    return subprocess.run(
        ["openssl", "enc", "-e", "-des-cbc", "-provider", "legacy", "-provider", "default",
         "-K", key, "-iv", key, "-a", "-A"],
        input=text.encode(), capture_output=True, check=True).stdout.decode()


write("api_reply", "deep.json", '{"Status":0,"Data":' + DEEP + "}")
write("api_reply", "large.json", json.dumps(
    {"Status": 0, "Message": "x" * 300_000,
     "Data": {"Version": "1.2.3", "URL": "https://h/" + "p" * 1000 + ".tar.gz", "Size": 1234}}))

area = {"Rect": {"x": -6.6, "y": 0.05, "width": 3.0, "height": 2.25,
                 "position": {"x": -5.1, "y": 1.175, "z": 0}}, "Metadata": "4_1"}
write("areas", "deep.json", '{"Areas":' + DEEP + "}")
write("areas", "large.json", json.dumps({"Areas": [area] * 3000}))

with open(os.path.join(HERE, "corpus", "product_file", "demo.json"), encoding="utf-8") as f:
    demo = json.load(f)
write("product_file", "deep.json", '{"PRODUCT_NAME":"T","chapters":' + DEEP + "}")
write("product_file", "large.json", json.dumps(dict(demo, chapters=demo["chapters"] * 60)))

write("savefile", "deep.json", '{"a":' + DEEP + "}")
write("savefile", "deep.sav", encrypt('{"a":' + DEEP + "}"))
write("savefile", "large.sav", encrypt(json.dumps({"key%d" % i: "0.%d" % i for i in range(15_000)},
                                                  separators=(",", ":"))))

write("video_list", "deep.json", '{"file0":' + DEEP + "}")
write("video_list", "large.json", json.dumps(
    {"file%d" % i: {"name": "cap%dpart%d.mp4" % (i // 10, i % 10), "size": str(1000 + i)}
     for i in range(8000)}))
