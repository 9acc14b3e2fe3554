#!/usr/bin/python3
# Prints the longest text of the browser's accessible objects that holds the
# program's screen (its text copy), read over AT-SPI as a screen reader reads
# it; prints nothing when there is none yet.
import pyatspi


def texts(obj, depth=0):
    if obj is None or depth > 40:
        return
    try:
        t = obj.queryText()
        yield t.getText(0, t.characterCount)
    except Exception:
        pass
    try:
        count = obj.childCount
    except Exception:
        return
    for i in range(count):
        try:
            yield from texts(obj.getChildAtIndex(i), depth + 1)
        except Exception:
            continue


best = ''
desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is None or app.name.lower() not in ('firefox', 'chromium', 'firefox-esr'):
        continue
    for text in texts(app):
        if 'EURO' in text and len(text) > len(best):
            best = text
print(best)
