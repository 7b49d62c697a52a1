#!/usr/bin/env python3
"""The include check on a copy of the tree: it passes as the tree is, and each planted
include against the layer order makes it fail and names the line."""
import importlib.util
import os
import shutil
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
spec = importlib.util.spec_from_file_location("check_layers", os.path.join(HERE, "check-layers.py"))
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

# (file that gets the include, the include, a piece of the fault it must report)
PLANTS = [
    ("platform/src/Clock.cpp", "KRCBL.h", "a layer above platform"),
    ("KRCBL/src/Log.cpp", "LottoTypes.h", "a layer above KRCBL"),
    ("Orvek/base/Settings.cpp", "store/DrawFiles.h", "a layer above Orvek/base"),
    ("Orvek/store/DrawFiles.h", "app/Startup.h", "a layer above Orvek/store"),
    ("Orvek/store/DrawFiles.h", "update/HistoryCommit.h", "Orvek/store and Orvek/update include each other"),
    ("Orvek/update/HistoryCommit.cpp", "app/ui/CMainDlg.h", "a layer above Orvek/update"),
    ("KRCBL/src/Log.cpp", "platform/ui/Dialog.h", "has widgets; KRCBL has none"),
    ("platform/src/Screen.cpp", "platform/ui/Ui.h", "has widgets; platform has none"),
    ("platform/ui/Dialog.cpp", "base/Globals.h", "a layer above platform"),
]


class CheckLayersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="orvek-layers-")
        for top in check_layers.SOURCE_DIRS:
            shutil.copytree(os.path.join(ROOT, top), os.path.join(cls.tmp, top), ignore=shutil.ignore_patterns(".*"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_tree_as_it_is_passes(self):
        self.assertEqual(check_layers.check(self.tmp), [])

    def test_each_planted_include_fails(self):
        for rel, header, fault in PLANTS:
            with self.subTest(file=rel, include=header):
                path = os.path.join(self.tmp, rel)
                with open(path, encoding="utf-8") as f:
                    kept = f.read()
                try:
                    with open(path, "a", encoding="utf-8") as f:
                        f.write(f'\n#include "{header}"\n')
                    faults = check_layers.check(self.tmp)
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(fault, faults[0])
                    self.assertIn(rel + ":", faults[0])
                finally:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(kept)

    def test_a_file_outside_every_layer_fails(self):
        os.makedirs(os.path.join(self.tmp, "Orvek/elsewhere"))
        path = os.path.join(self.tmp, "Orvek/elsewhere/Thing.cpp")
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write('#include "base/Globals.h"\n')
            faults = check_layers.check(self.tmp)
            self.assertEqual(len(faults), 1, faults)
            self.assertIn("Orvek/elsewhere/Thing.cpp: in no layer", faults[0])
        finally:
            shutil.rmtree(os.path.join(self.tmp, "Orvek/elsewhere"))


if __name__ == "__main__":
    unittest.main()
