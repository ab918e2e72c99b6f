#!/usr/bin/python3
"""thumbnail.py FRAME OUT: FRAME scaled to the gallery card's width as a WebP picture."""
import sys

from PIL import Image

WIDTH = 400

frame = Image.open(sys.argv[1]).convert('RGB')
height = round(frame.height * WIDTH / frame.width)
frame.resize((WIDTH, height), Image.LANCZOS).save(sys.argv[2], 'WEBP', quality=80, method=6)
